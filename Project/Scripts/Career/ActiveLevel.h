#pragma once
// The career level the city is playing: set once by the level set-up as the city opens in the levels
// mode (-1 in any other mode and in the garage). Runtime state, so nothing re-reads the saved
// "LevelID" in the middle of a level.
#include "platform/core/Runtime.h"

namespace Vordane::Game {

struct ActiveLevel {
    int index = -1;

    static ActiveLevel& Of(const Platform::Runtime& runtime) { return runtime.State<ActiveLevel>(); }
};

} // namespace Vordane::Game
