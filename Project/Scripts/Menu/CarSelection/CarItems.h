#pragma once
// The row of car tiles: one tile per roster car. A tile of a bought car asks to be the selected one
// when tapped; a tile whose car is not bought does nothing until the car is bought, and then selects
// itself. The row keeps exactly one tile selected, and it follows the car on the turntable.
#include <vector>

#include "Scripts/Menu/CarEntity.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/WiredEvent.h"

namespace Vordane::Menu {

class CarItem : public Platform::Component {
public:
    int _carIndex = 0;
    Platform::WiredEvent<> _carUnlocked, _select, _deselect;
    Platform::Event<int> ItemSelected;

    void OnClick();
    void OnCarUnlocked(int carIndex);
    void SetItemSelected(bool selected) {
        if (selected)
            _select.Invoke();
        else
            _deselect.Invoke();
    }

    void OnCreate() override;
    void OnDestroy() override { _unlocked.Disconnect(); }

private:
    Platform::Connection _unlocked;
};

class CarItems : public Platform::Component {
public:
    void OnItemSelected(int id);
    int SelectedId() const { return _lastSelectedId; }

    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    std::vector<Platform::Ref<CarItem>> _carItems;
    int _lastSelectedId = 0;
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Menu
