#include "Scripts/Menu/Upgrade/UpgradeGain.h"

#include <cmath>

namespace Vordane::Menu {

std::string NextLevelGain(UpgradeQuality quality, const CarTuning& car, int level, const UpgradeTables& tables) {
    if (level < 0 || level >= UpgradeMaxLevel) return {};
    const float now = tables.Effect(quality, level), next = tables.Effect(quality, level + 1);
    if (quality == UpgradeQuality::Speed) {
        // The difference of the two figures the stats show, so the steps add up to the top level's.
        const long gain = std::lround(car.maxSpeed * next) - std::lround(car.maxSpeed * now);
        return "+" + std::to_string(gain) + " km/h";
    }
    const long percent = now > 0.0f ? std::lround((next / now - 1.0f) * 100.0f) : 0;
    return "+" + std::to_string(percent) + "%";
}

} // namespace Vordane::Menu
