/*
 * The bars get their scale once, and each car announcement then refills the panel through
 * UpdateSliders, for locked and unlocked cars alike. The model is found in the car selection by
 * the index in the car's data. The price part ends in exactly one of three wired events, which the
 * scene uses to switch the panel's state.
 */
#include "Scripts/Menu/Upgrade/CarStatsDisplay.h"

#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/Customization/CarLoad.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Format.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace Vordane::Menu {

using namespace Platform;

void CarStatsDisplay::OnCreate() {
    if (Ui::Slider* s = _speedSlider.Get()) s->SetRange(0.0f, _speedMax);
    if (Ui::Slider* s = _handlingSlider.Get()) s->SetRange(0.0f, _handlingMax);
    if (Ui::Slider* s = _offroadSlider.Get()) s->SetRange(0.0f, _offroadMax);
    _subscriptions.Add(MenuUIEvents::ChoseLockedCar.Connect(this, &CarStatsDisplay::OnLockedCarChosen));
    _subscriptions.Add(MenuUIEvents::ChoseUnlockedCar.Connect(this, &CarStatsDisplay::OnUnlockedCarChosen));
}

void CarStatsDisplay::UpdateSliders(const CarEntity& car, bool isUnlocked) {
    const CarSelection* cars = _carSelection.Get();
    const int index = car.Data().Index;
    // A missing selection or an index outside the list gives null; the bars then keep their
    // previous values, but the price part still runs.
    const CarLoad* model = cars && index >= 0 && size_t(index) < cars->Cars.size() ? cars->Cars[size_t(index)].Get() : nullptr;
    if (model) {
        if (const auto* controller = model->GetComponent<VehicleController2017>()) {
            if (Ui::Slider* s = _speedSlider.Get()) s->SetValueWithoutNotify(controller->maxSpeed);
            if (Ui::Slider* s = _handlingSlider.Get()) s->SetValueWithoutNotify(controller->enginePower);
        }
        if (const auto* body = model->GetComponent<RigidBody>())
            if (Ui::Slider* s = _offroadSlider.Get()) s->SetValueWithoutNotify(body->Mass());
    }
    // Tested before the vip flag, so a vip car that is already unlocked shows no price.
    if (isUnlocked) {
        HideCost();
        return;
    }
    if (car.Data().Vip) {
        // The text is written before the event is invoked, so whatever the event reveals already
        // holds this car's price.
        if (Ui::Label* cost = _vipCost.Get()) cost->SetText(Format(_vipCostTemplate, FormatNumber(car.Data().Cost, "N0")));
        ShowVipCost();
        return;
    }
    if (Ui::Label* cost = _cost.Get()) cost->SetText(Format(_costTemplate, FormatNumber(car.Data().Cost, "N0")));
    ShowCost();
}

} // namespace Vordane::Menu
