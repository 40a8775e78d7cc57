#include "Scripts/Data/CarRoster.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Content/Cars/CarModel.h"
#include "Content/Cars/Coupe.h"
#include "Content/Cars/Hatchback.h"
#include "Content/Cars/Pickup.h"
#include "Content/Cars/SportsCar.h"
#include "Content/Cars/Suv.h"
#include "Content/Cars/Sedan.h"
#include "Scripts/Data/EmbeddedCarRoster.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Vordane {
namespace {

using Json = nlohmann::json;

struct ModelBuilder {
    std::string_view id;
    CarSpec (*build)();
};

// Built-in roster order.
constexpr ModelBuilder Models[] = {
    {"hatchback", HatchbackSpec}, {"sedan", SedanSpec}, {"pickup", PickupSpec},
    {"suv", SuvSpec},             {"coupe", CoupeSpec}, {"sportscar", SportsCarSpec},
};

// Accepted ranges of the overrides: wide enough for any car, narrow enough to keep the physics sane.
struct Range {
    float low, high;
};
constexpr Range MassRange{300.0f, 6000.0f};      // kg
constexpr Range EngineRange{100.0f, 20000.0f};   // torque scale
constexpr Range BrakeRange{50.0f, 20000.0f};     // torque scale
constexpr Range MaxSpeedRange{20.0f, 500.0f};    // km/h
constexpr Range SteerRange{5.0f, 60.0f};         // degrees
constexpr int32_t MaxCost = 100'000'000;         // dollars

class Reporter {
public:
    explicit Reporter(std::vector<std::string>* problems) : problems_(problems) {}
    void Error(const std::string& text) { Write(Platform::LogLevel::Error, text); }
    void Warning(const std::string& text) { Write(Platform::LogLevel::Warning, text); }

private:
    void Write(Platform::LogLevel level, const std::string& text) {
        const std::string line = "CarRoster: " + text;
        Platform::Log::Write(level, line);
        if (problems_) problems_->push_back(line);
    }
    std::vector<std::string>* problems_;
};

std::string Describe(const Json& value) { return value.dump(); }

// Overwrites `target` with the field when it is a finite number in range; otherwise warns and leaves
// the model's value.
void ReadNumber(const Json& object, const char* key, Range range, float& target, const std::string& where,
                Reporter& report) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    const bool number = it->is_number();
    const double value = number ? it->get<double>() : 0.0;
    if (!number || !std::isfinite(value) || value < range.low || value > range.high) {
        report.Warning(where + ": " + key + " " + Describe(*it) + " is not a number from " + Platform::ToText(range.low) +
                       " to " + Platform::ToText(range.high) + "; keeping " + Platform::ToText(target));
        return;
    }
    target = float(value);
}

void ReadPaint(const Json& object, Platform::Color& target, const std::string& where, Reporter& report) {
    const auto it = object.find("paint");
    if (it == object.end()) return;
    bool good = it->is_array() && it->size() == 3;
    for (size_t i = 0; good && i < 3; ++i) {
        const Json& c = (*it)[i];
        good = c.is_number() && std::isfinite(c.get<double>()) && c.get<double>() >= 0.0 && c.get<double>() <= 1.0;
    }
    if (!good) {
        report.Warning(where + ": paint " + Describe(*it) + " is not [r, g, b] from 0 to 1; keeping the model's colour");
        return;
    }
    target = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

void WarnUnknownKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& where,
                     Reporter& report) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || key == k;
        if (!found) report.Warning(where + ": unknown field \"" + key + "\" ignored");
    }
}

void ApplyTuning(const Json& tuning, CarSpec& spec, const std::string& where, Reporter& report) {
    if (!tuning.is_object()) {
        report.Warning(where + ": tuning is not an object; keeping the model's tuning");
        return;
    }
    WarnUnknownKeys(tuning, {"mass", "enginePower", "brakePower", "maxSpeed", "maxSteer", "paint"}, where + " tuning", report);
    ReadNumber(tuning, "mass", MassRange, spec.mass, where, report);
    ReadNumber(tuning, "enginePower", EngineRange, spec.enginePower, where, report);
    ReadNumber(tuning, "brakePower", BrakeRange, spec.brakePower, where, report);
    ReadNumber(tuning, "maxSpeed", MaxSpeedRange, spec.maxSpeed, where, report);
    ReadNumber(tuning, "maxSteer", SteerRange, spec.maxSteer, where, report);
    if (spec.maxSteer < spec.minSteer) {
        report.Warning(where + ": maxSteer below the model's minSteer " + Platform::ToText(spec.minSteer) +
                       "; using minSteer");
        spec.maxSteer = spec.minSteer;
    }
    ReadPaint(tuning, spec.paint, where, report);
}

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
    const std::string id = model->get<std::string>();
    where += " (\"" + id + "\")";
    std::optional<CarSpec> spec = CarModelSpec(id);
    if (!spec) {
        report.Error(where + ": unknown model; skipped");
        return std::nullopt;
    }
    WarnUnknownKeys(car, {"model", "name", "cost", "tuning"}, where, report);

    CarRosterEntry entry;
    entry.model = id;
    entry.name = spec->name;
    entry.cost = spec->price;
    if (const auto name = car.find("name"); name != car.end()) {
        if (name->is_string() && !name->get<std::string>().empty())
            entry.name = name->get<std::string>();
        else
            report.Warning(where + ": name " + Describe(*name) + " is not a text; keeping \"" + entry.name + "\"");
    }
    if (const auto cost = car.find("cost"); cost != car.end()) {
        if (cost->is_number_integer() && cost->get<int64_t>() >= 0 && cost->get<int64_t>() <= MaxCost)
            entry.cost = int32_t(cost->get<int64_t>());
        else
            report.Warning(where + ": cost " + Describe(*cost) + " is not a whole number of dollars from 0 to " +
                           std::to_string(MaxCost) + "; keeping " + std::to_string(entry.cost));
    }
    if (const auto tuning = car.find("tuning"); tuning != car.end()) ApplyTuning(*tuning, *spec, where, report);
    spec->name = entry.name;
    spec->price = entry.cost;
    entry.spec = std::move(*spec);
    return entry;
}

} // namespace

const std::vector<std::string_view>& CarModelIds() {
    static const std::vector<std::string_view> ids = [] {
        std::vector<std::string_view> out;
        for (const ModelBuilder& m : Models) out.push_back(m.id);
        return out;
    }();
    return ids;
}

std::optional<CarSpec> CarModelSpec(std::string_view id) {
    for (const ModelBuilder& m : Models)
        if (m.id == id) return m.build();
    return std::nullopt;
}

std::vector<CarRosterEntry> BuiltInCarRoster() {
    std::vector<CarRosterEntry> roster;
    for (const ModelBuilder& m : Models) {
        CarSpec spec = m.build();
        roster.push_back({std::string(m.id), spec.name, spec.price, spec});
    }
    return roster;
}

std::vector<CarRosterEntry> ParseCarRoster(std::string_view text, std::vector<std::string>* errors) {
    Reporter report(errors);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        report.Error(std::string("broken JSON (") + e.what() + "); using the built-in roster");
        return BuiltInCarRoster();
    }
    const Json* cars = root.is_object() && root.contains("cars") ? &root["cars"] : nullptr;
    if (!cars || !cars->is_array()) {
        report.Error("expected an object with a \"cars\" list; using the built-in roster");
        return BuiltInCarRoster();
    }
    std::vector<CarRosterEntry> roster;
    for (size_t i = 0; i < cars->size(); ++i)
        if (std::optional<CarRosterEntry> entry = ReadEntry((*cars)[i], i, report)) roster.push_back(std::move(*entry));
    if (roster.empty()) {
        report.Error("the roster has no usable car; using the built-in roster");
        return BuiltInCarRoster();
    }
    return roster;
}

const std::vector<CarRosterEntry>& CarRoster() {
    static const std::vector<CarRosterEntry> roster = ParseCarRoster(EmbeddedCarRosterJson());
    return roster;
}

std::vector<CarData> MakeCarData(const std::vector<CarRosterEntry>& roster) {
    std::vector<CarData> cars;
    cars.reserve(roster.size());
    for (size_t i = 0; i < roster.size(); ++i) {
        CarData data;
        const CarSpec spec = roster[i].spec;
        data.CarModel = [spec](Platform::Scene& scene) -> Platform::GameObject& { return BuildCarModel(scene, spec); };
        data.Cost = roster[i].cost;
        data.Index = int32_t(i);
        cars.push_back(std::move(data));
    }
    return cars;
}

} // namespace Vordane
