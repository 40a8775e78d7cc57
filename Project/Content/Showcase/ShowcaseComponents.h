#pragma once
// Components of the showcase scene: a turntable that spins its object.
#include "platform/core/Component.h"

namespace Vordane::Showcase {

class Turntable : public Platform::Component {
public:
    float degreesPerSecond = 14.0f; // positive turns clockwise seen from above

    void Update() override;
};

} // namespace Vordane::Showcase
