#pragma once
// The garage's price and upgrade tables, read from the designers' file embedded in the game
// (Data/upgrades.json): the price of each upgrade step by the level it starts from, what each level
// of the three qualities does to the car (a factor on the roster's engine power, top speed and brake
// torque), and the customisation items' prices.
//
// Bad data never stops the game: broken JSON falls back to the code's tables with an error line; a
// table of the wrong length or with a bad value keeps the code's table with a warning.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vordane {

inline constexpr int UpgradeMaxLevel = 9;
inline constexpr int UpgradeLevels = UpgradeMaxLevel + 1;

// The three upgradeable qualities; each one's name is also its save-key prefix ("Engine" + c).
enum class UpgradeQuality { Engine = 0, Speed = 1, Brake = 2 };
inline constexpr int UpgradeQualityCount = 3;
std::string_view UpgradeQualityName(UpgradeQuality quality);

struct UpgradeTables {
    // Dollars paid for the step that starts at each level (the step at level 9 buys nothing more).
    std::array<int, UpgradeLevels> stepPrices{100, 300, 500, 1000, 1500, 2000, 2500, 3500, 5000, 6500};
    // Factor on the car's roster value at each level, per quality; level 0 is the car as delivered.
    std::array<std::array<float, UpgradeLevels>, UpgradeQualityCount> effects{{
        {1.0f, 1.04f, 1.08f, 1.12f, 1.16f, 1.2f, 1.24f, 1.28f, 1.32f, 1.36f},
        {1.0f, 1.03f, 1.06f, 1.09f, 1.12f, 1.15f, 1.18f, 1.21f, 1.24f, 1.27f},
        {1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f, 1.35f, 1.4f, 1.45f},
    }};
    std::map<std::string, int, std::less<>> customisationPrices; // dollars per item kind

    int StepPrice(int level) const;          // clamps the level into 0..9
    float Effect(UpgradeQuality q, int level) const; // clamps the level into 0..9
    int CustomisationPrice(std::string_view item) const; // 0 with a warning for an unknown item
};

UpgradeTables ParseUpgradeTables(std::string_view json, std::vector<std::string>* problems = nullptr);
// The embedded file, parsed at the first call and kept. Main thread only.
const UpgradeTables& GameUpgradeTables();
std::string_view EmbeddedUpgradeTablesJson();

// A stored upgrade level as the game may use it: 0..9. Anything else (a damaged or hand-edited
// store) is clamped with a warning naming the key.
int ClampUpgradeLevel(int stored, std::string_view key);

} // namespace Vordane
