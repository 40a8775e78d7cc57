/*
 * Puts the announced car's name on its own label, with one handler for locked and unlocked cars
 * alike.
 */
#include "Scripts/Menu/CarNameText.h"

#include "Scripts/Data/CarRoster.h"
#include "Scripts/Menu/MenuUIEvents.h"

namespace Vordane::Menu {

void CarNameText::OnCreate() {
    _label = GetComponent<Platform::Ui::Label>();
    _locked = MenuUIEvents::ChoseLockedCar.Connect(this, &CarNameText::Show);
    _unlocked = MenuUIEvents::ChoseUnlockedCar.Connect(this, &CarNameText::Show);
}

void CarNameText::OnDestroy() {
    _locked.Disconnect();
    _unlocked.Disconnect();
}

void CarNameText::Show(const CarEntity& car) {
    const auto& roster = CarRoster();
    const int i = car.Data().Index;
    // Car index and roster position are the same number here; an index outside the roster leaves
    // the previous text standing.
    if (Platform::Ui::Label* label = _label.Get(); label && i >= 0 && size_t(i) < roster.size())
        label->SetText(roster[size_t(i)].name);
}

} // namespace Vordane::Menu
