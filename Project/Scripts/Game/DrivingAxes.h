#pragma once
// How a game controller drives: the left stick steers through "Horizontal"; the triggers (right
// forward, left back) hold "Vertical", and while they rest the left stick's y does. These are the
// axes InputSystem reads in its keyboard mode, so a pad drives wherever the keyboard does.
#include <vector>

#include "platform/input/GamepadAxisFeed.h"

namespace Vordane {

std::vector<Platform::GamepadAxisBinding> DrivingPadAxes();

} // namespace Vordane
