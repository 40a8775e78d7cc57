#pragma once
// On the car: entering a trigger volume tagged "DeathZone" sends the car back to its spawn point.
#include <string_view>

#include "platform/core/Component.h"

namespace Vordane {

class DeathZoneCollision : public Platform::Component {
public:
    static constexpr std::string_view _deathZoneTag = "DeathZone";

    void OnTriggerEnter(Platform::Collider& other) override;
};

} // namespace Vordane
