#pragma once
// What the next step of a quality adds to a car, as the upgrade view shows it beside the price: the
// top speed in km/h ("+5 km/h"), engine power and brake torque in per cent of the current level's
// ("+4%"). Empty at the top level. From the same tables the upgrade loader applies.
#include <string>

#include "Scripts/Data/CarTuning.h"
#include "Scripts/Data/UpgradeTables.h"

namespace Vordane::Menu {

std::string NextLevelGain(UpgradeQuality quality, const CarTuning& car, int level, const UpgradeTables& tables);

} // namespace Vordane::Menu
