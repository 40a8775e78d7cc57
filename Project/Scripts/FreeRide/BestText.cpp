/*
 * Puts saved driving records into UI labels. The per-car line follows the menu's events: choosing
 * a locked or an unlocked car reloads the records for its index, while the browsing and purchase
 * events only switch the panel on or off. The dashboard totals are separate and are worked out
 * afresh at each update, from the live metrics when there are any and otherwise from the saves.
 */
#include "Scripts/FreeRide/BestText.h"

#include <cmath>

#include "Saves/SaveKeys.h"
#include "Scripts/FreeRide/CarMetrics.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Services.h"
#include "Scripts/Wallet/CurrencyEvents.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"

namespace Vordane {

using namespace Platform;

namespace {
// Upper limit for a believable record; a stored value that fails the checked read is shown as 0.
constexpr float MaxShown = 1.0e7f;

// A car index for which no key can be composed reads 0, the same as a missing record.
float Saved(const PrefsStore& store, std::string_view prefix, int car) {
    const auto key = ComposeKey(prefix, car);
    return key ? store.GetFloatChecked(*key, 0.0f, MaxShown).value_or(0.0f) : 0.0f;
}
} // namespace

void BestText::OnCreate() {
    using Menu::MenuUIEvents;
    const auto shown = [this](const CarEntity& car) {
        ShowCar(int(car.Data().Index));
    };
    // The handlers capture this, so the connections are kept in _connections and cleared in
    // OnDestroy; otherwise an event could call into a destroyed component.
    _connections.Add(MenuUIEvents::ChoseLockedCar.Connect(shown));
    _connections.Add(MenuUIEvents::ChoseUnlockedCar.Connect(shown));
    _connections.Add(MenuUIEvents::OnChoosingCar.Connect([this] { SetShown(false); }));
    _connections.Add(MenuUIEvents::OnEndChoosingCar.Connect([this] { SetShown(true); }));
    _connections.Add(Menu::CurrencyEvents::OnDollarsSuccesfull.Connect([this] { SetShown(true); }));
    // Fills the labels before any event arrives, with car 0 unless ShowCar has already picked
    // another.
    ShowCar(_carIndex);
}

void BestText::ShowCar(int carIndex) {
    _carIndex = carIndex;
    const PrefsStore& store = Prefs(GetRuntime());
    // Rounds down before multiplying, so a record of 12.7 points shows as 120, not 127.
    if (Ui::Label* drift = _driftText.Get())
        drift->SetText(Format(_driftTemplate, std::floor(Saved(store, BestDriftKey, carIndex)) * 10.0));
    if (Ui::Label* jump = _jumpText.Get())
        jump->SetText(Format(_jumpTemplate, std::floor(Saved(store, BestJumpKey, carIndex)) * 10.0));
}

void BestText::SetShown(bool shown) {
    if (GameObject* panel = _panel.Get()) panel->SetActive(shown);
}

void DashboardStats::UpdateDashboard() {
    float driven, drifted, jumped;
    // The live totals come first because the saves lag behind them: CarMetrics writes only at
    // moments such as a pause or being disabled.
    if (const CarMetrics* metrics = CarMetrics::Instance(GetRuntime())) {
        driven = metrics->DroveDistance(), drifted = metrics->DriftDistance(), jumped = metrics->JumpDistance();
    } else {
        const PrefsStore& store = Prefs(GetRuntime());
        const auto read = [&](std::string_view key) { return store.GetFloatChecked(key, 0.0f, 1.0e12f).value_or(0.0f); };
        driven = read(TravelDistanceKey), drifted = read(DriftDistanceKey), jumped = read(JumpDistanceKey);
    }
    // The totals are in metres: 12345 m becomes 12.345 and shows as 12.3 km with the default
    // template.
    if (Ui::Label* text = _driveText.Get()) text->SetText(Format(_driveTemplate, driven / 1000.0f));
    if (Ui::Label* text = _driftText.Get()) text->SetText(Format(_driftTemplate, drifted / 1000.0f));
    if (Ui::Label* text = _jumpText.Get()) text->SetText(Format(_jumpTemplate, jumped / 1000.0f));
}

} // namespace Vordane
