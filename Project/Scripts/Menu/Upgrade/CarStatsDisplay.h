#pragma once
// The stats panel: three bars for the announced car (speed: its top speed, handling: its engine
// power, off-road: its mass), read from the car's model as delivered, so upgrades do not move them;
// and the price line of a car that is not bought, in dollars or in coins for a vip car.
#include <string>

#include "Scripts/Menu/CarEntity.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/WiredEvent.h"

namespace Platform::Ui {
class Label;
class Slider;
} // namespace Platform::Ui

namespace Vordane::Menu {

class CarSelection;

class CarStatsDisplay : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Slider> _speedSlider, _handlingSlider, _offroadSlider;
    float _speedMax = 1000.0f, _handlingMax = 10000.0f, _offroadMax = 10000.0f; // bar maxima
    Platform::Ref<Platform::Ui::Label> _cost;
    std::string _costTemplate = "${0}";
    Platform::Ref<Platform::Ui::Label> _vipCost;
    std::string _vipCostTemplate = "{0} coins";
    Platform::WiredEvent<> _selectedUnlockedCar, _selectedLockedCar, _selectedVIPCar;
    Platform::Ref<CarSelection> _carSelection; // where the announced car's model stands

    void OnLockedCarChosen(const CarEntity& car) { UpdateSliders(car, false); }
    void OnUnlockedCarChosen(const CarEntity& car) { UpdateSliders(car, true); }
    void UpdateSliders(const CarEntity& car, bool isUnlocked);
    void HideCost() { _selectedUnlockedCar.Invoke(); }
    void ShowCost() { _selectedLockedCar.Invoke(); }
    void ShowVipCost() { _selectedVIPCar.Invoke(); }

    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Menu
