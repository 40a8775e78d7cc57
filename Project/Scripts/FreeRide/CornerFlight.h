#pragma once
// A UI box flying from where it is laid out to the top-right corner of its canvas while its opacity
// group fades: the bonus and the collected-money notice both leave the screen this way. The box
// moves by its anchored position, so the layout keeps it where the flight has got to.
#include "platform/math/Vector2.h"

namespace Platform::Ui {
class OpacityGroup;
class RectTransform;
} // namespace Platform::Ui

namespace Vordane {

class CornerFlight {
public:
    float speed = 500.0f;  // screen pixels a second
    float fadeRate = 1.0f; // 1/s, the alpha's decay
    float goneAlpha = 0.1f;

    // Remembers the box's place as laid out by the builder (call once, before any flight).
    void Remember(const Platform::Ui::RectTransform& box);
    // Back at its place, fully shown.
    void Reset(Platform::Ui::RectTransform* box, Platform::Ui::OpacityGroup* group) const;
    // Aims at the corner as the screen is now.
    void Aim(const Platform::Ui::RectTransform& box);
    // One frame of flight; true once the alpha is down to goneAlpha.
    bool Step(Platform::Ui::RectTransform* box, Platform::Ui::OpacityGroup* group, float dt) const;

private:
    Platform::Vector2 start_, target_;
};

} // namespace Vordane
