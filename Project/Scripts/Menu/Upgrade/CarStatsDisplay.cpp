/*
 * Fills the stats bars and the price line each time a car is announced as locked or unlocked. Both
 * announcements end in UpdateSliders, which sets the bars first and then picks one of three
 * outcomes: no price, dollars or coins. What appears or disappears is left to the wired events.
 */
#include "Scripts/Menu/Upgrade/CarStatsDisplay.h"

#include "Scripts/Menu/MenuUIEvents.h"
#include "platform/core/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace Vordane::Menu {

using namespace Platform;

void CarStatsDisplay::OnCreate() {
    // The ranges are set before any car is announced; a top speed of 250 then fills a quarter of a
    // bar that ends at 1000.
    if (Ui::Slider* s = _speedSlider.Get()) s->SetRange(0.0f, _speedMax);
    if (Ui::Slider* s = _handlingSlider.Get()) s->SetRange(0.0f, _handlingMax);
    if (Ui::Slider* s = _offroadSlider.Get()) s->SetRange(0.0f, _offroadMax);
    _subscriptions.Add(MenuUIEvents::ChoseLockedCar.Connect(this, &CarStatsDisplay::OnLockedCarChosen));
    _subscriptions.Add(MenuUIEvents::ChoseUnlockedCar.Connect(this, &CarStatsDisplay::OnUnlockedCarChosen));
}

void CarStatsDisplay::UpdateSliders(const CarEntity& car, bool isUnlocked) {
    // The roster's figures: what the car drives with before any upgrade.
    const CarTuning& tuning = car.Data().Tuning;
    // Set without notifying, so showing a car does not look like a player moving the slider.
    if (Ui::Slider* s = _speedSlider.Get()) s->SetValueWithoutNotify(tuning.maxSpeed);
    if (Ui::Slider* s = _handlingSlider.Get()) s->SetValueWithoutNotify(tuning.enginePower);
    if (Ui::Slider* s = _offroadSlider.Get()) s->SetValueWithoutNotify(tuning.mass);
    if (isUnlocked) {
        HideCost();
        return;
    }
    if (car.Data().Vip) {
        // The text is written before the event, so the price line never appears with the previous
        // car's figure.
        if (Ui::Label* cost = _vipCost.Get()) cost->SetText(Format(_vipCostTemplate, FormatNumber(car.Data().Cost, "N0")));
        ShowVipCost();
        return;
    }
    if (Ui::Label* cost = _cost.Get()) cost->SetText(Format(_costTemplate, FormatNumber(car.Data().Cost, "N0")));
    ShowCost();
}

} // namespace Vordane::Menu
