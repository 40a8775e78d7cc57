#pragma once
// Desktop keys and pad buttons for what the touch screen has buttons for: F (pad X) sets the car
// upright, R (pad Back) puts it back on the nearest lane, H (pad B) sounds the horn while held.
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"

class VehicleHorn;

namespace Vordane {

class CarFlip;
class CarRecover;

class DrivingShortcuts : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Input;
    Platform::Ref<CarFlip> flip;
    Platform::Ref<VehicleHorn> horn;
    Platform::Ref<CarRecover> recover;

    void Update() override;
};

} // namespace Vordane
