/*
 * Looks up a model's shape by id in a fixed table of builder functions, and joins that shape with
 * a roster entry's tuning, name and price into a spec.
 */
#include "Content/Cars/CarModels.h"

#include <string>

#include "Content/Cars/Coupe.h"
#include "Content/Cars/Hatchback.h"
#include "Content/Cars/Pickup.h"
#include "Content/Cars/Sedan.h"
#include "Content/Cars/SportsCar.h"
#include "Content/Cars/Suv.h"
#include "platform/core/Log.h"

namespace Vordane {
namespace {

struct ModelShape {
    std::string_view id;
    CarShape (*build)();
};

constexpr ModelShape Models[] = {
    {"hatchback", HatchbackShape}, {"sedan", SedanShape}, {"pickup", PickupShape},
    {"suv", SuvShape},             {"coupe", CoupeShape}, {"sportscar", SportsCarShape},
};

} // namespace

std::optional<CarShape> CarModelShape(std::string_view id) {
    // The ids are compared exactly, case included, and a shape is built only for the match.
    for (const ModelShape& m : Models)
        if (m.id == id) return m.build();
    return std::nullopt;
}

CarSpec RosterCarSpec(const CarRosterEntry& entry) {
    // An id without a shape gives the default proportions here, with no message, while the entry's
    // tuning, name and price still apply.
    return CarSpec{CarModelShape(entry.model).value_or(CarShape{}), entry.tuning, entry.name, entry.cost};
}

CarSpec RosterCarSpec(std::string_view model) {
    for (const CarRosterEntry& entry : CarRoster())
        if (entry.model == model) return RosterCarSpec(entry);
    Platform::Log::Error("CarRoster: no \"" + std::string(model) +
                         "\" in the roster; building it at the default tuning");
    return CarSpec{CarModelShape(model).value_or(CarShape{}), CarTuning{}, std::string(model), 0};
}

} // namespace Vordane
