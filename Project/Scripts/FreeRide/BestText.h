#pragma once
// The garage's line of the shown car's records: its best drift and best jump, read from the saves
// for whichever car the roster shows (a car never driven reads 0). It hides while the player browses
// and comes back when browsing ends and after a purchase.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class GameObject;
namespace Ui {
class Label;
}
} // namespace Platform

namespace Vordane {

class BestText : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> _panel; // hidden while browsing
    Platform::Ref<Platform::Ui::Label> _driftText, _jumpText;
    // Scores read as the stunt labels show them: ten times the points.
    std::string _driftTemplate = "{0:N0}", _jumpTemplate = "{0:N0}";

    // Reads the records of car `carIndex`.
    void ShowCar(int carIndex);
    int ShownCar() const { return _carIndex; }

    void OnCreate() override;
    void OnDestroy() override { _connections.Clear(); }

private:
    void SetShown(bool shown);

    int _carIndex = 0;
    Platform::ConnectionSet _connections;
};

// The lifetime totals in kilometres: driven, drifting and in the air. Refreshed when it opens.
class DashboardStats : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> _driveText, _driftText, _jumpText;
    std::string _driveTemplate = "{0:0.0} km", _driftTemplate = "{0:0.00} km", _jumpTemplate = "{0:0.00} km";

    // From the city's live metrics while a car drives there, else from the saves.
    void UpdateDashboard();

    void OnEnable() override { UpdateDashboard(); }
};

} // namespace Vordane
