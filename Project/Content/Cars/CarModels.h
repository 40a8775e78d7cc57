#pragma once
// The car models by the id a roster entry names (Scripts/Data/CarRoster.h), and the roster's entries
// as specs ready to build: the model's shape with the entry's tuning, name and price.
#include <optional>
#include <string_view>

#include "Content/Cars/CarSpec.h"
#include "Scripts/Data/CarRoster.h"

namespace Vordane {

// The shape of the model with that id; nothing for an id no model has.
std::optional<CarShape> CarModelShape(std::string_view id);

CarSpec RosterCarSpec(const CarRosterEntry& entry);
// The roster's first car of the model; a model the roster lacks comes at the default tuning, with an
// error line.
CarSpec RosterCarSpec(std::string_view model);

} // namespace Vordane
