#pragma once
// A roster car as the garage and the city build it: the model of its spec for the use, with the
// appearance loader (CarLoad) and, to drive, the upgrade loader, both carrying the car's roster index.
#include <vector>

#include "Content/Cars/CarModel.h"
#include "Scripts/CarData.h"
#include "Scripts/Data/CarRoster.h"

namespace Vordane {

CarParts BuildRosterCar(Platform::Scene& scene, const CarSpec& spec, int carIndex, CarUse use);

// Roster entries as the spawner (CarUse::Drive) and the garage (CarUse::Showroom) take them: Index is
// the position in `roster`.
std::vector<CarData> MakeCarData(const std::vector<CarRosterEntry>& roster, CarUse use);

} // namespace Vordane
