/*
 * Turns taps, unlocks and turntable changes into one highlighted tile. Tiles raise ItemSelected
 * with their car index, and the row moves the highlight in OnItemSelected, where the roster's
 * announcements arrive too. An id is looked up as a position in the order the tiles were found, so
 * each tile's _carIndex has to match that order.
 */
#include "Scripts/Menu/CarSelection/CarItems.h"

#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "platform/core/Log.h"

namespace Vordane::Menu {

void CarItem::OnCreate() {
    // A tile whose car is already bought takes the unlocked path at once and needs no connection.
    if (CarSelection::IsCarUnlocked(GetRuntime(), _carIndex))
        OnCarUnlocked(_carIndex);
    else
        _unlocked = CarSelection::CarUnlocked.Connect(this, &CarItem::OnCarUnlocked);
}

void CarItem::OnClick() {
    if (CarSelection::IsCarUnlocked(GetRuntime(), _carIndex)) ItemSelected.Raise(_carIndex);
}

void CarItem::OnCarUnlocked(int carIndex) {
    if (carIndex != _carIndex) return;
    _carUnlocked.Invoke();
    ItemSelected.Raise(_carIndex);
}

void CarItems::OnCreate() {
    std::vector<CarItem*> found;
    GetGameObject().GetComponentsInChildren<CarItem>(found);
    for (CarItem* item : found) {
        _carItems.emplace_back(item);
        _subscriptions.Add(item->ItemSelected.Connect(this, &CarItems::OnItemSelected));
    }
    // The highlight marks the car on the turntable, whichever tile spoke last at creation.
    auto follow = [this](const CarEntity& car) { OnItemSelected(car.Data().Index); };
    _subscriptions.Add(MenuUIEvents::ChoseLockedCar.Connect(follow));
    _subscriptions.Add(MenuUIEvents::ChoseUnlockedCar.Connect(follow));
}

void CarItems::OnItemSelected(int id) {
    auto tile = [this](int i) -> CarItem* {
        return i >= 0 && size_t(i) < _carItems.size() ? _carItems[size_t(i)].Get() : nullptr;
    };
    if (!tile(id)) {
        Platform::Log::Warning("CarItems: no tile " + std::to_string(id) + " in a row of " + std::to_string(_carItems.size()) +
                               "; ignored");
        return;
    }
    // Deselecting first lets the same id come twice: 2 after 2 still ends selected.
    if (CarItem* last = tile(_lastSelectedId)) last->SetItemSelected(false);
    tile(id)->SetItemSelected(true);
    _lastSelectedId = id;
}

} // namespace Vordane::Menu
