#pragma once
// The speed read-out of the driving screen: the car's horizontal speed in km/h through a template.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ExecutionOrder.h"

namespace Platform::Ui {
class Label;
}

class VehicleController2017;

class SpeedStats : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Presentation;
    std::string _speedTemplate = "{0}";
    Platform::Ref<Platform::Ui::Label> _speedText;

    void UpdateSpeed();
    // To the nearest whole number, halves to the even neighbour (12.5 → 12, 13.5 → 14).
    static int RoundSpeed(float kmh);

    void Start() override;
    void Update() override { UpdateSpeed(); }

private:
    Platform::Ref<VehicleController2017> _vehicle;
    Platform::Connection _carChanged;
};
