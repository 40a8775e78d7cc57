#pragma once
// The garage's roster of cars, in roster order (the car index of every saved per-car key), read from
// the designers' file embedded in the game (Data/cars.json). Each entry names the car model whose
// shape it builds and gives the car's name, price and whole tuning: the file is the one place the
// economy and the handling are set.
//
// Bad data never stops the game: broken JSON or an empty roster falls back to the built-in roster (the
// embedded file), an entry with an unknown model is skipped, a missing or bad value keeps the default
// (CarTuning's, a cost of 0, the model id as the name); each with a log line. Entries are plain data:
// the car models that turn them into cars are in Content/Cars (CarModels.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Data/CarTuning.h"

namespace Vordane {

struct CarRosterEntry {
    std::string model; // the car model's id ("hatchback", "sedan", ...)
    std::string name;  // shown in the garage
    int32_t cost = 0;  // dollars, or coins for a vip car
    bool vip = false;  // sold for coins only
    CarTuning tuning;
};

// The ids of the car models a roster entry may name, in the models' order (each has a builder in
// Content/Cars/CarModels).
const std::vector<std::string_view>& CarModelIds();

// Reads a roster file. Every problem found is logged and, when `errors` is given, appended to it
// as the same line (errors and warnings alike).
std::vector<CarRosterEntry> ParseCarRoster(std::string_view json, std::vector<std::string>* errors = nullptr);

// The built-in roster: the embedded file, parsed at the first call and kept. Should it hold no usable
// car, every model at the default tuning, with an error line. Main thread only.
const std::vector<CarRosterEntry>& CarRoster();

} // namespace Vordane
