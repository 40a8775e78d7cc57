/*
 * Measures the distance from the player's car to each named car on show, sorts the results and
 * writes them into a fixed set of rows. Update counts down and calls Refresh, which restarts the
 * countdown; opening the list refreshes it at once through OnEnable.
 */
#include "Scripts/Online/DriversList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/Online/NamedCars.h"
#include "Scripts/Online/OnlineSystem.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Format.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"

namespace Vordane::Online {

using namespace Platform;

void DriversList::Toggle() { GetGameObject().SetActive(!GetGameObject().ActiveSelf()); }

void DriversList::Update() {
    // Unscaled time keeps the list refreshing even when the game's time is slowed or stopped.
    _untilRefresh -= GetTime().UnscaledDeltaTime();
    if (_untilRefresh <= 0.0f) Refresh();
}

void DriversList::Refresh() {
    _untilRefresh = refreshSeconds;
    const NamedCars* named = names.Get();
    const OnlineSystem* system = named ? named->traffic.Get() : nullptr;
    const VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get();
    struct Entry {
        float metres;
        int named;
    };
    // Stays empty when the system or the player's car is absent. The rows below use system only
    // for entries found here, so it is never null there.
    std::vector<Entry> near;
    if (system && car) {
        const Vector3 at = car->GetTransform().Position();
        for (int n = 0; n < named->BoardCount(); ++n)
            if (const GameObject* shown = system->CarShown(named->CarOf(n)))
                near.push_back({Vector3::Distance(shown->GetTransform().Position(), at), n});
    }
    std::sort(near.begin(), near.end(), [](const Entry& a, const Entry& b) { return a.metres < b.metres; });
    // Each row is rewritten every time: with two drivers and four rows, the last two are blanked,
    // and drivers beyond the last row are left out. With no drivers the first row says so.
    for (size_t i = 0; i < rows.size(); ++i) {
        Ui::Label* row = rows[i].Get();
        if (!row) continue;
        if (i < near.size())
            row->SetText(Format("{0}   {1:N0} m", system->NameOf(near[i].named), std::round(near[i].metres)));
        else
            row->SetText(i == 0 ? "NOBODY NEARBY" : "");
    }
}

} // namespace Vordane::Online
