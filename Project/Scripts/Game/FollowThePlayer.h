#pragma once
// Tells the traffic and the knockable props which body is the player's car (what traffic lives round
// and watches out for, and where props are ready to fall), whenever the spawner makes a new one.
#include "Vehicle/VehicleController2017.h"
#include "platform/city/KnockableProp.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/traffic/TrafficSystem.h"

namespace Vordane {

class FollowThePlayer : public Platform::Component {
public:
    Platform::Ref<Platform::TrafficSystem> traffic;
    Platform::Ref<Platform::KnockableProps> props;

    void OnCreate() override;

private:
    void Follow(Platform::Ref<VehicleController2017> car);

    Platform::Connection carChanged_;
};

} // namespace Vordane
