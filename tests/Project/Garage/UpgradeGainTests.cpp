// The upgrade view says what the next step adds, from the tables the loader applies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GarageRun.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Menu/Upgrade/UpgradeGain.h"

namespace {

using Vordane::UpgradeQuality;
using TestSupport::GarageRun;
using Platform::PrefsStore;

TEST(UpgradeGain, TheSpeedStepsAddUpToTheTopLevelsFigureForEveryCar) {
    const auto& tables = Vordane::GameUpgradeTables();
    for (const auto& car : Vordane::CarRoster()) {
        long sum = 0;
        for (int level = 0; level < Vordane::UpgradeMaxLevel; ++level) {
            // The gain text is for the step from this level to the next, so the loop stops one
            // short of the top level.
            const std::string gain = Vordane::Menu::NextLevelGain(UpgradeQuality::Speed, car.tuning, level, tables);
            ASSERT_EQ(gain.substr(gain.size() - 5), " km/h") << car.name;
            // Skips the leading sign, and stol stops at the space: "+5 km/h" gives 5.
            const long step = std::stol(gain.substr(1));
            EXPECT_GT(step, 0) << car.name << " level " << level;
            sum += step;
        }
        // The whole-number steps add up exactly only when each is the difference of two rounded
        // speeds, not a rounded difference. The hatchback's 150, 155 and 159 give 5 + 4 = 9, which
        // is 159 - 150.
        EXPECT_EQ(sum, std::lround(car.tuning.maxSpeed * tables.Effect(UpgradeQuality::Speed, 9)) - std::lround(car.tuning.maxSpeed))
            << car.name;
        EXPECT_EQ(Vordane::Menu::NextLevelGain(UpgradeQuality::Speed, car.tuning, 9, tables), "") << "nothing past the top";
    }
}

TEST(UpgradeGain, EachRowShowsItsNextStepAndABoughtStepMovesItOn) {
    // The hatchback: 150 km/h stock, 155 at level 1, 159 at level 2; a full engine row.
    GarageRun run([](PrefsStore& p) {
        p.SetInt("Dollars", 1000);
        // The key is the quality's name followed by the car's index. Level 9 has no next step, so
        // the engine row's gain must be empty.
        p.SetInt("Engine0", 9);
    });
    ASSERT_TRUE(run.Click("UpgradeMenuButton"));
    EXPECT_EQ(run.Text("SpeedGain"), "+5 km/h");
    EXPECT_EQ(run.Text("BrakeGain"), "+5%");
    EXPECT_EQ(run.Text("EngineGain"), "");
    ASSERT_TRUE(run.Click("SpeedUpgrade"));
    // The gain moves on only after the confirmation, paid from the dollars set above.
    ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    EXPECT_EQ(run.Text("SpeedGain"), "+4 km/h");
}

} // namespace
