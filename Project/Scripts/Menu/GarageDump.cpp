#include "Scripts/Menu/GarageDump.h"

#include "Saves/SaveKeys.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Services.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Menu {

std::string DumpGarageJson(const Platform::Runtime& runtime) {
    const CarSelection* cars = runtime.FindFirst<CarSelection>();
    if (!cars || cars->CarCount() == 0) return {};
    const int index = cars->GetCarIndex();
    const CarData* car = cars->CurrentCar();
    const auto& roster = CarRoster();
    std::string out = "{\"carIndex\": " + std::to_string(index) + ", \"name\": ";
    Platform::Json::AppendString(out, size_t(index) < roster.size() ? roster[size_t(index)].name : std::string());
    out += ", \"locked\": ";
    out += CarSelection::IsCarUnlocked(runtime, index) ? "false" : "true";
    out += ", \"price\": " + std::to_string(car ? car->Cost : 0);
    out += ", \"currency\": ";
    out += car && car->Vip ? "\"coins\"" : "\"dollars\"";
    out += ", \"upgrades\": {";
    const Platform::PrefsStore& prefs = Prefs(runtime);
    for (int q = 0; q < UpgradeQualityCount; ++q) {
        const std::string_view name = UpgradeQualityName(UpgradeQuality(q));
        const std::string key = ComposeKey(name, index).value_or(std::string());
        if (q > 0) out += ", ";
        Platform::Json::AppendString(out, name);
        out += ": " + std::to_string(ClampUpgradeLevel(prefs.GetInt(key, 0), key));
    }
    out += "}}";
    return out;
}

} // namespace Vordane::Menu
