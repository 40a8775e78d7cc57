#pragma once
// The online mode's list of the named drivers nearest the player's car, nearest first with their
// distance, refreshed twice a second while it is shown. Opened and closed from the count label.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Online {

class NamedCars;

class DriversList : public Platform::Component {
public:
    Platform::Ref<NamedCars> names;
    std::vector<Platform::Ref<Platform::Ui::Label>> rows; // one line each, nearest first
    float refreshSeconds = 0.5f;

    void Toggle();
    void Refresh();

    void OnEnable() override { Refresh(); }
    void Update() override;

private:
    float _untilRefresh = 0.0f;
};

} // namespace Vordane::Online
