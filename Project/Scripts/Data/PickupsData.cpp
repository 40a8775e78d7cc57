/*
 * Reads the money pickups and their respawn time from JSON, with the same repairs for a caller's
 * text and for the embedded one. Read fills a PickupsData through ReadSpot and returns a reason
 * when no pickup is usable; the two public functions differ in what they do with that reason.
 * ParsePickups then answers with the embedded set, and Pickups with an empty one.
 */
#include "Scripts/Data/PickupsData.h"

#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

#include "Scripts/Data/DataReporter.h"
#include "platform/core/Format.h"

namespace Vordane {
namespace {

using Json = nlohmann::json;

constexpr double MaxCoordinate = 5000.0; // m from the city's centre
constexpr double MinRespawn = 1.0, MaxRespawn = 3600.0; // s

// Text and booleans are refused, and both limits are accepted.
bool Finite(const Json& v, double low, double high) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= low && d <= high;
}

// A spot needs both coordinates, since no default place would make sense; a missing or bad amount
// just keeps the default.
std::optional<PickupSpot> ReadSpot(const Json& entry, size_t index, const DataReporter& report) {
    const std::string where = "pickup " + std::to_string(index);
    if (!entry.is_object()) {
        report.Error(where + " is not an object; skipped");
        return std::nullopt;
    }
    PickupSpot spot;
    // Pairs each key with the float it fills, so x and z share one check. A bad z also discards
    // the x already stored, as the whole spot is dropped.
    for (auto [key, target] : {std::pair{"x", &spot.x}, std::pair{"z", &spot.z}}) {
        const auto it = entry.find(key);
        if (it == entry.end() || !Finite(*it, -MaxCoordinate, MaxCoordinate)) {
            report.Error(where + ": " + key + " is not a number within " + Platform::ToText(MaxCoordinate) + " m; skipped");
            return std::nullopt;
        }
        *target = float(it->get<double>());
    }
    if (const auto amount = entry.find("amount"); amount == entry.end())
        report.Warning(where + ": no amount; using " + std::to_string(spot.amount));
    else if (amount->is_number_integer() && amount->get<int64_t>() > 0 && amount->get<int64_t>() <= MaxPickupAmount)
        spot.amount = int(amount->get<int64_t>());
    else
        report.Warning(where + ": amount " + amount->dump() + " is not a whole number of dollars from 1 to " +
                       std::to_string(MaxPickupAmount) + "; keeping " + std::to_string(spot.amount));
    // Reached only by spots that are kept; a skipped one has its error line and no more.
    for (const auto& [key, value] : entry.items())
        if (key != "x" && key != "z" && key != "amount") report.Warning(where + ": unknown field \"" + key + "\" ignored");
    return spot;
}

// The file's pickups, or why it has none usable.
std::optional<std::string> Read(std::string_view text, const DataReporter& report, PickupsData& data) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        return std::string("broken JSON (") + e.what() + ")";
    }
    // The order matters: contains needs an object, and indexing a missing key would insert a null.
    if (!root.is_object() || !root.contains("pickups") || !root["pickups"].is_array())
        return std::string("expected an object with a \"pickups\" list");
    // A missing respawnSeconds keeps the default without a warning; a bad one keeps it with one.
    if (const auto respawn = root.find("respawnSeconds"); respawn != root.end()) {
        if (Finite(*respawn, MinRespawn, MaxRespawn))
            data.respawnSeconds = float(respawn->get<double>());
        else
            report.Warning("respawnSeconds " + respawn->dump() + " is not a number of seconds from 1 to 3600; keeping " +
                           Platform::ToText(data.respawnSeconds));
    }
    const Json& list = root["pickups"];
    for (size_t i = 0; i < list.size(); ++i)
        if (std::optional<PickupSpot> spot = ReadSpot(list[i], i, report)) data.pickups.push_back(*spot);
    if (data.pickups.empty()) return std::string("no usable pickup");
    return std::nullopt;
}

} // namespace

// The fallback replaces everything, so a good respawnSeconds is lost too when the text has no
// usable pickup.
PickupsData ParsePickups(std::string_view json, std::vector<std::string>* errors) {
    const DataReporter report("Pickups", errors);
    PickupsData data;
    if (const std::optional<std::string> failure = Read(json, report, data)) {
        report.Error(*failure + "; using the built-in pickups");
        return Pickups();
    }
    return data;
}

const PickupsData& Pickups() {
    // The embedded file is checked when the game is built and by the tests; an empty set is the last
    // resort for a build that skipped both.
    static const PickupsData data = [] {
        const DataReporter report("Pickups", nullptr);
        PickupsData parsed;
        if (const std::optional<std::string> failure = Read(EmbeddedPickupsJson(), report, parsed)) {
            report.Error("the built-in pickups: " + *failure + "; no money on the streets");
            // Read may have stored a respawn time before it failed on the list, so the whole set
            // goes back to its defaults.
            parsed = PickupsData{};
        }
        return parsed;
    }();
    return data;
}

} // namespace Vordane
