#pragma once
// The test track's driver: feeds the keyboard axes or a gamepad to the car (with reverse on Down,
// unlike the city's driving input).
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/GameObject.h"

class VehicleController2017;

namespace Vordane::TestTrack {

class KeyboardDriver : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Input;
    void Start() override;
    void Update() override;

private:
    Platform::Ref<VehicleController2017> car_;
};

} // namespace Vordane::TestTrack
