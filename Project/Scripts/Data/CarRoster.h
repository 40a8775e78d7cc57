#pragma once
// The garage's roster of cars, in roster order (the car index of every saved per-car key), read from
// the designers' file embedded in the game (Data/cars.json). Each entry names the car model whose
// shape it builds and gives the car's name, price and whole tuning: the file is the one place the
// economy and the handling are set.
//
// Bad data never stops the game: broken JSON or an empty roster falls back to the built-in roster (the
// embedded file), an entry with an unknown model is skipped, a missing or bad value keeps the default
// (CarTuning's, a cost of 0, the model id as the name); each with a log line.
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
    int32_t cost = 0;  // dollars, or coins for a vip car
    bool vip = false;  // sold for coins only
    CarSpec spec;      // the model's shape with the entry's tuning; its name and price match the above
};

// The car models known to the code, by id.
const std::vector<std::string_view>& CarModelIds();
std::optional<CarShape> CarModelShape(std::string_view id);

// Reads a roster file. Every problem found is logged and, when `errors` is given, appended to it
// as the same line (errors and warnings alike).
std::vector<CarRosterEntry> ParseCarRoster(std::string_view json, std::vector<std::string>* errors = nullptr);

// The built-in roster: the embedded file, parsed at the first call and kept. Should it hold no usable
// car, every model at the default tuning, with an error line. Main thread only.
const std::vector<CarRosterEntry>& CarRoster();

// The roster's first car of the model; a model the roster lacks comes at the default tuning, with an
// error line.
CarSpec RosterCarSpec(std::string_view model);

// Roster entries as the spawner and the garage take them: Index is the position in `roster`.
std::vector<CarData> MakeCarData(const std::vector<CarRosterEntry>& roster);

} // namespace Vordane
