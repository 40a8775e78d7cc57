#pragma once
// Desktop keys for what the touch screen has buttons for: F sets the car upright, H sounds the horn
// while held.
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"

class VehicleHorn;

namespace Vordane {

class CarFlip;

class DrivingShortcuts : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Input;
    Platform::Ref<CarFlip> flip;
    Platform::Ref<VehicleHorn> horn;

    void Update() override;
};

} // namespace Vordane
