#pragma once
// The garage's roster of cars, in roster order (the car index of every saved per-car key), read from
// the designers' file embedded in the game (Data/cars.json). Each entry names the car model it builds
// and may override that model's tuning.
//
// Bad data never stops the game: broken JSON or an empty roster falls back to the built-in roster, an
// entry with an unknown model is skipped, a bad value keeps the model's own; each with a log line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Content/Cars/CarSpec.h"
#include "Scripts/CarData.h"

namespace Vordane {

struct CarRosterEntry {
    std::string model; // the car model's id ("hatchback", "sedan", ...)
    std::string name;  // shown in the garage
    int32_t cost = 0;  // dollars
    CarSpec spec;      // the model's spec with the overrides applied; its name and price match the above
};

// The car models known to the code, by id, in built-in roster order.
const std::vector<std::string_view>& CarModelIds();
std::optional<CarSpec> CarModelSpec(std::string_view id);

// Every car model once, in code order, at the prices of their specs.
std::vector<CarRosterEntry> BuiltInCarRoster();

// Reads a roster file. Every problem found is logged and, when `errors` is given, appended to it
// as the same line (errors and warnings alike).
std::vector<CarRosterEntry> ParseCarRoster(std::string_view json, std::vector<std::string>* errors = nullptr);

// The embedded file, parsed at the first call and kept. Main thread only.
const std::vector<CarRosterEntry>& CarRoster();

// Roster entries as the spawner and the garage take them: Index is the position in `roster`.
std::vector<CarData> MakeCarData(const std::vector<CarRosterEntry>& roster);

} // namespace Vordane
