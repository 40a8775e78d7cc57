#pragma once
// On every car model: when the car starts in a driving scene (any scene but the garage), sets its
// controller's engine power, top speed and brake torque from the levels bought for this car, each
// from its own table of ten values (level 0 is the car as delivered). It reads the levels of its own
// roster index, the index the garage stores them under.
//
// Each stock car already puts down about as much torque, and brakes about as hard, as its tyres hold,
// so a level that adds torque or brake torque comes with the longitudinal grip to carry it: the
// driven (rear) tyres' forward grip follows the engine level, every tyre's follows the brake level.
// Cornering grip is untouched.
#include <array>
#include <string_view>

#include "Saves/SaveKeys.h"
#include "Scripts/Data/UpgradeTables.h"
#include "platform/core/Component.h"

namespace Vordane::Menu {

class UpgradeLoader : public Platform::Component {
public:
    static constexpr std::string_view EngineKey = EngineUpgradeKey;
    static constexpr std::string_view SpeedKey = SpeedUpgradeKey;
    static constexpr std::string_view BrakeKey = BrakeUpgradeKey;

    int _carIndex = 0; // the car's roster index
    std::array<float, UpgradeLevels> enginePower{};
    std::array<float, UpgradeLevels> maxSpeed{};
    std::array<float, UpgradeLevels> brakeUpgrade{};
    std::array<float, UpgradeLevels> engineGrip{}; // factor on the rear tyres' forward grip
    std::array<float, UpgradeLevels> brakeGrip{};  // factor on every tyre's forward grip

    // Tables of the roster's values times the designers' factor at each level.
    void FillTables(float baseEngine, float baseMaxSpeed, float baseBrake, const UpgradeTables& tables);
    // The stored level of one quality of this car, 0..9 (anything else clamped with a warning).
    int Level(std::string_view key) const;

    void Start() override;
};

} // namespace Vordane::Menu
