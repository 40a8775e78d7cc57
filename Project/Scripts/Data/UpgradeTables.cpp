/*
 * Turns JSON text into price and factor tables. Parsing starts from a table set filled by the
 * member initialisers in the header and overwrites a list only once the whole list has passed its
 * checks, so a half-read list can't get through. Problems go to the log and, when the caller
 * passes a vector, into that as well. The game's own tables are parsed from the embedded text on
 * first use and kept, and lookups clamp the level before they index.
 */
#include "Scripts/Data/UpgradeTables.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Saves/SaveKeys.h"
#include "platform/core/Log.h"

namespace Vordane {
namespace {

using Json = nlohmann::json;

// Well inside the range of int, so the casts from int64_t after IsPrice can't overflow.
constexpr int MaxPrice = 100'000'000;
// Both bounds are allowed values. The warning text in ParseUpgradeTables spells them out, so
// change the two together.
constexpr float MinFactor = 0.5f, MaxFactor = 3.0f;

void Report(std::vector<std::string>* problems, Platform::LogLevel level, const std::string& text) {
    const std::string line = "UpgradeTables: " + text;
    Platform::Log::Write(level, line);
    if (problems) problems->push_back(line);
}

// A price written as 100.0 is a floating-point number in JSON and is refused. An unsigned value
// too big for int64_t turns negative in the conversion and fails the first bound.
bool IsPrice(const Json& v) { return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= MaxPrice; }

// Whole numbers pass too, so a plain 1 in the data is a valid factor.
bool IsFactor(const Json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= MinFactor && d <= MaxFactor;
}

} // namespace

// The name is also the key looked up under "effects" in the JSON, so changing one of these
// constants changes which entry is read.
std::string_view UpgradeQualityName(UpgradeQuality quality) {
    switch (quality) {
    case UpgradeQuality::Engine: return EngineUpgradeKey;
    case UpgradeQuality::Speed: return SpeedUpgradeKey;
    case UpgradeQuality::Brake: return BrakeUpgradeKey;
    }
    return "";
}

// With the built-in prices, level 12 is read as level 9 and gives 6500, and level -1 gives 100.
int UpgradeTables::StepPrice(int level) const { return stepPrices[size_t(std::clamp(level, 0, UpgradeMaxLevel))]; }

// Only the level is clamped; q indexes the array directly and must be one of the three
// enumerators.
float UpgradeTables::Effect(UpgradeQuality q, int level) const {
    return effects[size_t(q)][size_t(std::clamp(level, 0, UpgradeMaxLevel))];
}

// The map's std::less<> comparator lets find take the string_view without building a std::string.
int UpgradeTables::CustomisationPrice(std::string_view item) const {
    if (const auto it = customisationPrices.find(item); it != customisationPrices.end()) return it->second;
    Platform::Log::Warning("UpgradeTables: no price for the customisation item \"" + std::string(item) + "\"; 0");
    return 0;
}

// Returns a usable set of tables whatever the text holds. Broken JSON or a root that is no object
// ends the parse early; after that each section is judged alone, so a bad price list doesn't cost
// the effects.
UpgradeTables ParseUpgradeTables(std::string_view text, std::vector<std::string>* problems) {
    UpgradeTables tables;
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        Report(problems, Platform::LogLevel::Error, std::string("broken JSON (") + e.what() + "); using the built-in tables");
        return tables;
    }
    if (!root.is_object()) {
        Report(problems, Platform::LogLevel::Error, "expected an object; using the built-in tables");
        return tables;
    }
    // The length is checked before the values are copied, as the loop below indexes a fixed number
    // of entries.
    if (const auto it = root.find("stepPrices"); it == root.end()) {
        Report(problems, Platform::LogLevel::Warning, "no stepPrices; keeping the built-in prices");
    } else if (!it->is_array() || it->size() != size_t(UpgradeLevels) || !std::all_of(it->begin(), it->end(), IsPrice)) {
        Report(problems, Platform::LogLevel::Warning,
               "stepPrices " + it->dump() + " is not a list of 10 whole prices; keeping the built-in prices");
    } else {
        for (size_t i = 0; i < size_t(UpgradeLevels); ++i) tables.stepPrices[i] = int((*it)[i].get<int64_t>());
    }
    const auto effects = root.find("effects");
    for (int q = 0; q < UpgradeQualityCount; ++q) {
        const std::string name(UpgradeQualityName(UpgradeQuality(q)));
        // The end test has to come first, because the iterator may not be dereferenced when
        // "effects" is missing.
        if (effects == root.end() || !effects->is_object() || !effects->contains(name)) {
            Report(problems, Platform::LogLevel::Warning, "no effects of " + name + "; keeping the built-in table");
            continue;
        }
        const Json& list = (*effects)[name];
        if (!list.is_array() || list.size() != size_t(UpgradeLevels) || !std::all_of(list.begin(), list.end(), IsFactor)) {
            Report(problems, Platform::LogLevel::Warning,
                   "effects of " + name + " " + list.dump() + " is not a list of 10 factors from 0.5 to 3; keeping the built-in table");
            continue;
        }
        for (size_t i = 0; i < size_t(UpgradeLevels); ++i) tables.effects[size_t(q)][i] = float(list[i].get<double>());
    }
    // There are no built-in customisation prices: without this section the map stays empty, and
    // CustomisationPrice answers 0 with its warning.
    if (const auto it = root.find("customisation"); it != root.end() && it->is_object()) {
        for (const auto& [item, price] : it->items()) {
            // Items are judged one at a time, so a bad price drops that item and keeps the rest.
            if (IsPrice(price))
                tables.customisationPrices[item] = int(price.get<int64_t>());
            else
                Report(problems, Platform::LogLevel::Warning, "customisation price of " + item + " " + price.dump() + " is not a whole price; skipped");
        }
    }
    return tables;
}

const UpgradeTables& GameUpgradeTables() {
    // A function-local static is initialised once, on the first call. No problems vector is
    // passed, so faults in the embedded data show up only in the log.
    static const UpgradeTables tables = ParseUpgradeTables(EmbeddedUpgradeTablesJson());
    return tables;
}

// A stored 12 becomes 9 and a stored -3 becomes 0. Nothing is written back here, so the warning
// comes again on the next call with the same value.
int ClampUpgradeLevel(int stored, std::string_view key) {
    if (stored >= 0 && stored <= UpgradeMaxLevel) return stored;
    const int clamped = std::clamp(stored, 0, UpgradeMaxLevel);
    Platform::Log::Warning("the stored upgrade level " + std::to_string(stored) + " under \"" + std::string(key) +
                           "\" is outside 0 to 9; using " + std::to_string(clamped));
    return clamped;
}

} // namespace Vordane
