/*
 * Turns the text of a roster file into cars, giving up as little as possible: a bad value costs
 * that value, an entry without a known model costs that car, and a text with no usable car is
 * replaced as a whole. Control runs from the two public readers through ReadRoster, ReadEntry and
 * ReadTuning to the field readers, which write over defaults already in place. One Reporter
 * travels down the whole chain, so the lines about one text end up together. ParseCarRoster falls
 * back on CarRoster, which ends in default cars instead of calling back, so the fallback cannot
 * loop.
 */
#include "Scripts/Data/CarRoster.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <nlohmann/json.hpp>

#include "Scripts/Data/DataReporter.h"
#include "Scripts/Data/EmbeddedCarRoster.h"
#include "platform/core/Format.h"

namespace Vordane {
namespace {

using Json = nlohmann::json;

// The order counts: CarModelIds hands it out, and the last-resort roster lists its cars in it. The
// literals live as long as the program, so views of them can be kept.
constexpr std::string_view Models[] = {"hatchback", "sedan", "pickup", "suv", "coupe", "sportscar"};

// The match is exact, so "Sedan" is not a known model.
bool KnownModel(std::string_view id) {
    for (std::string_view m : Models)
        if (m == id) return true;
    return false;
}

// Accepted ranges: wide enough for any car, narrow enough to keep the physics sane.
struct Range {
    float low, high;
};
constexpr Range MassRange{300.0f, 6000.0f};         // kg
constexpr Range OffsetRange{-3.0f, 3.0f};           // m, each axis of the centre of mass
constexpr Range EngineRange{100.0f, 20000.0f};      // N·m
constexpr Range BrakeRange{50.0f, 20000.0f};        // N·m
constexpr Range MaxSpeedRange{20.0f, 500.0f};       // km/h
constexpr Range SteerRange{5.0f, 60.0f};            // degrees
constexpr Range MinSteerRange{0.0f, 60.0f};         // degrees
constexpr Range GearPowerRange{0.05f, 5.0f};        // torque multiplier
constexpr size_t MaxGears = 20;
constexpr Range SpringRange{1000.0f, 1000000.0f};   // N/m
constexpr Range DamperRange{100.0f, 100000.0f};     // N·s/m
constexpr Range TravelRange{0.02f, 1.0f};           // m
constexpr Range GripRange{0.1f, 5.0f};              // friction stiffness
constexpr Range ColourRange{0.0f, 1.0f};
// Far below the 32-bit limit of 2,147,483,647, so a cost that passes the check fits the entry's
// int32_t.
constexpr int32_t MaxCost = 100'000'000;            // dollars

// Ties a JSON key to its range and, through a member pointer, to the float of CarTuning it fills,
// so one loop can read all the plain numbers.
struct NumberField {
    const char* key;
    Range range;
    float CarTuning::*target;
};
// A row here is all a new number needs: ReadTuning both reads the fields and builds its list of
// known keys from this table.
constexpr NumberField NumberFields[] = {
    {"mass", MassRange, &CarTuning::mass},
    {"enginePower", EngineRange, &CarTuning::enginePower},
    {"brakePower", BrakeRange, &CarTuning::brakePower},
    {"maxSpeed", MaxSpeedRange, &CarTuning::maxSpeed},
    {"maxSteer", SteerRange, &CarTuning::maxSteer},
    {"minSteer", MinSteerRange, &CarTuning::minSteer},
    {"spring", SpringRange, &CarTuning::spring},
    {"damper", DamperRange, &CarTuning::damper},
    {"suspensionDistance", TravelRange, &CarTuning::suspensionDistance},
    {"tyreGrip", GripRange, &CarTuning::tyreGrip},
};
// These names only keep the unknown-field warning quiet. A new list also needs its own ReadList
// call in ReadTuning.
constexpr const char* ListFields[] = {"centreOfMass", "gearsPower", "paint"};

// Every problem is logged as "CarRoster: ..." and, when asked for, collected.
struct Reporter : DataReporter {
    explicit Reporter(std::vector<std::string>* problems) : DataReporter("CarRoster", problems) {}
};

std::string Describe(const Json& value) { return value.dump(); }

std::string RangeText(Range range) {
    return "from " + Platform::ToText(range.low) + " to " + Platform::ToText(range.high);
}

// A number written as text, such as "1280", is refused and not converted. The comparison is made
// in double, before the value is narrowed to float.
bool InRange(const Json& value, Range range) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    return std::isfinite(v) && v >= range.low && v <= range.high;
}

// Overwrites `target` with the field when it is a finite number in range; otherwise warns and leaves
// the default.
void ReadNumber(const Json& object, const NumberField& field, CarTuning& tuning, const std::string& where,
                Reporter& report) {
    // Still holds the CarTuning default here, which is why both warnings can quote it as the value
    // in use.
    float& target = tuning.*field.target;
    const auto it = object.find(field.key);
    if (it == object.end()) {
        report.Warning(where + ": no " + field.key + "; using the default " + Platform::ToText(target));
        return;
    }
    if (!InRange(*it, field.range)) {
        report.Warning(where + ": " + field.key + " " + Describe(*it) + " is not a number " + RangeText(field.range) +
                       "; keeping " + Platform::ToText(target));
        return;
    }
    target = float(it->get<double>());
}

// The field as a list of `low` to `high` numbers in range, or nothing after a warning (the default
// stays).
std::optional<std::vector<float>> ReadList(const Json& object, const char* key, size_t low, size_t high, Range range,
                                           const std::string& where, Reporter& report) {
    const auto it = object.find(key);
    if (it == object.end()) {
        report.Warning(where + ": no " + key + "; using the default");
        return std::nullopt;
    }
    // The size is tested before any element, and the loop stops at the first bad one. The list
    // stands or falls as a whole: ten gears with one multiplier of 9 give no gears at all, so the
    // caller keeps its complete default list.
    bool good = it->is_array() && it->size() >= low && it->size() <= high;
    for (size_t i = 0; good && i < it->size(); ++i) good = InRange((*it)[i], range);
    if (!good) {
        // Reads "3" for a list of fixed length and "1 to 20" for the gears.
        const std::string count =
            low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high);
        report.Warning(where + ": " + key + " " + Describe(*it) + " is not a list of " + count + " numbers " +
                       RangeText(range) + "; keeping the default");
        return std::nullopt;
    }
    std::vector<float> out;
    for (const Json& v : *it) out.push_back(float(v.get<double>()));
    return out;
}

// Catches misspelt keys: "mas" is named here, and the missing "mass" gets its own warning from
// ReadNumber. Nothing is changed or rejected.
void WarnUnknownKeys(const Json& object, const std::vector<std::string_view>& known, const std::string& where,
                     Reporter& report) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || key == k;
        if (!found) report.Warning(where + ": unknown field \"" + key + "\" ignored");
    }
}

void ReadTuning(const Json& object, CarTuning& tuning, const std::string& where, Reporter& report) {
    // Built at the first call and shared by the cars after it. The views point at string literals,
    // so they stay valid.
    static const std::vector<std::string_view> known = [] {
        std::vector<std::string_view> keys;
        for (const NumberField& f : NumberFields) keys.push_back(f.key);
        for (const char* key : ListFields) keys.push_back(key);
        return keys;
    }();
    WarnUnknownKeys(object, known, where + " tuning", report);
    for (const NumberField& field : NumberFields) ReadNumber(object, field, tuning, where, report);
    // Has to wait until both values are read, since each can be in its own range and still clash:
    // maxSteer 20 with minSteer 30 becomes 30 and 30. It also covers a file value against a
    // default: maxSteer 6 with no minSteer meets the default 8 and is raised to 8.
    if (tuning.maxSteer < tuning.minSteer) {
        report.Warning(where + ": maxSteer below minSteer " + Platform::ToText(tuning.minSteer) + "; using minSteer");
        tuning.maxSteer = tuning.minSteer;
    }
    // Asking for 3 to 3 numbers is what makes the three fixed indices below valid.
    if (const auto c = ReadList(object, "centreOfMass", 3, 3, OffsetRange, where, report))
        tuning.centreOfMass = {(*c)[0], (*c)[1], (*c)[2]};
    if (auto gears = ReadList(object, "gearsPower", 1, MaxGears, GearPowerRange, where, report))
        tuning.gearsPower = std::move(*gears);
    if (const auto c = ReadList(object, "paint", 3, 3, ColourRange, where, report))
        tuning.paint = {(*c)[0], (*c)[1], (*c)[2]};
}

// Only an entry that is no object, or has no known model, is dropped. Any other fault leaves a
// usable car with a default in the bad place.
std::optional<CarRosterEntry> ReadEntry(const Json& car, size_t index, Reporter& report) {
    std::string where = "car " + std::to_string(index);
    if (!car.is_object()) {
        report.Error(where + " is not an object; skipped");
        return std::nullopt;
    }
    const auto model = car.find("model");
    if (model == car.end() || !model->is_string()) {
        report.Error(where + " has no model id; skipped");
        return std::nullopt;
    }
    // From here on the log lines carry the id as well as the index, as in: car 2 ("suv").
    const std::string id = model->get<std::string>();
    where += " (\"" + id + "\")";
    if (!KnownModel(id)) {
        report.Error(where + ": unknown model; skipped");
        return std::nullopt;
    }
    WarnUnknownKeys(car, {"model", "name", "cost", "vip", "tuning"}, where, report);

    CarRosterEntry entry;
    entry.model = id;
    entry.name = id;
    if (const auto name = car.find("name"); name == car.end())
        report.Warning(where + ": no name; using \"" + entry.name + "\"");
    else if (name->is_string() && !name->get<std::string>().empty())
        entry.name = name->get<std::string>();
    else
        report.Warning(where + ": name " + Describe(*name) + " is not a text; keeping \"" + entry.name + "\"");
    // The cost is compared as 64 bits and narrowed afterwards, so 3000000000 is refused instead of
    // wrapping. A value with a decimal point, such as 5000.0, is no JSON integer and is refused
    // too.
    if (const auto cost = car.find("cost"); cost == car.end())
        report.Warning(where + ": no cost; using 0");
    else if (cost->is_number_integer() && cost->get<int64_t>() >= 0 && cost->get<int64_t>() <= MaxCost)
        entry.cost = int32_t(cost->get<int64_t>());
    else
        report.Warning(where + ": cost " + Describe(*cost) + " is not a whole number of dollars from 0 to " +
                       std::to_string(MaxCost) + "; keeping " + std::to_string(entry.cost));
    // Unlike name and cost, a missing vip is normal and gives no warning; the car is then sold for
    // dollars.
    if (const auto vip = car.find("vip"); vip != car.end()) {
        if (vip->is_boolean())
            entry.vip = vip->get<bool>();
        else
            report.Warning(where + ": vip " + Describe(*vip) + " is not true or false; sold for dollars");
    }
    // Starts as the complete default tuning, so a car without a tuning object can still be driven.
    CarTuning tuning;
    if (const auto t = car.find("tuning"); t == car.end())
        report.Warning(where + ": no tuning; using the default tuning");
    else if (!t->is_object())
        report.Warning(where + ": tuning is not an object; using the default tuning");
    else
        ReadTuning(*t, tuning, where, report);
    entry.tuning = std::move(tuning);
    return entry;
}

// The cars of a roster file, or why it has none usable (after the lines about its entries).
std::optional<std::string> ReadRoster(std::string_view text, Reporter& report, std::vector<CarRosterEntry>& roster) {
    Json root;
    try {
        // The parser throws on malformed text; the catch turns that into a reason the caller can
        // log.
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        return std::string("broken JSON (") + e.what() + ")";
    }
    // The contains test comes first because indexing a non-const object with a missing key would
    // insert a null there.
    const Json* cars = root.is_object() && root.contains("cars") ? &root["cars"] : nullptr;
    if (!cars || !cars->is_array()) return std::string("expected an object with a \"cars\" list");
    // A skipped entry closes the gap: if entry 1 is dropped, entry 2 becomes car 1 of the roster,
    // while the log lines go on using the file's index.
    for (size_t i = 0; i < cars->size(); ++i)
        if (std::optional<CarRosterEntry> entry = ReadEntry((*cars)[i], i, report)) roster.push_back(std::move(*entry));
    if (roster.empty()) return std::string("the roster has no usable car");
    return std::nullopt;
}

} // namespace

const std::vector<std::string_view>& CarModelIds() {
    static const std::vector<std::string_view> ids(std::begin(Models), std::end(Models));
    return ids;
}

// On failure the result is a copy of the built-in roster, and `errors` keeps the lines about the
// rejected text, ending with the reason.
std::vector<CarRosterEntry> ParseCarRoster(std::string_view text, std::vector<std::string>* errors) {
    Reporter report(errors);
    std::vector<CarRosterEntry> roster;
    if (const std::optional<std::string> failure = ReadRoster(text, report, roster)) {
        report.Error(*failure + "; using the built-in roster");
        return CarRoster();
    }
    return roster;
}

const std::vector<CarRosterEntry>& CarRoster() {
    // The embedded file is checked when the game is built (sound JSON with a list of cars) and by the
    // roster tests, so the last resort below is for a build that skipped both.
    static const std::vector<CarRosterEntry> roster = [] {
        // No list is passed, so problems in the embedded file reach the log but never the `errors`
        // of a ParseCarRoster call that fell back here.
        Reporter report(nullptr);
        std::vector<CarRosterEntry> cars;
        if (const std::optional<std::string> failure = ReadRoster(EmbeddedCarRosterJson(), report, cars)) {
            report.Error("the built-in roster: " + *failure + "; every model at the default tuning");
            cars.clear();
            // The model id doubles as the name, and the cars cost 0 dollars.
            for (std::string_view m : Models) cars.push_back({std::string(m), std::string(m), 0, false, CarTuning{}});
        }
        return cars;
    }();
    return roster;
}

} // namespace Vordane
