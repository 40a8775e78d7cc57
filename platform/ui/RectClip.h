#pragma once
#include "platform/core/Component.h"

namespace Platform::Ui {

// Clips the drawing and the hits of everything below it to this object's box (its screen bounding
// box, so rotated clips clip to their bounds).
class RectClip : public Component {};

} // namespace Platform::Ui
