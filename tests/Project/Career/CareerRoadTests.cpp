// The road of a career level through the whole game, headless from the boot scene: the garage asks
// for a level, the city plays it (the autopilot drives), the reward is paid, next level loads the city
// again on the following level, and the garage button returns.
#include <gtest/gtest.h>

#include "Saves/SaveKeys.h"
#include "Career/ParkingManager.h"
#include "Project/Shell/ShellRun.h"
#include "Scripts/Game/Autopilot.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Services.h"
#include "platform/ui/Label.h"

namespace {

using namespace Platform;
using TestSupport::ShellRun;

Vordane::Game::LevelsSetup* LevelsOf(ShellRun& run) {
    GameObject* go = run.Find("LevelsSetup");
    return go ? go->GetComponent<Vordane::Game::LevelsSetup>() : nullptr;
}

TEST(CareerRoad, GarageToLevelToRewardToTheNextLevelAndBack) {
    ShellRun run;
    Vordane::SetTrafficLevel(run.t.runtime, 0.0f);
    Vordane::Game::AutopilotSwitch::Of(run.t.runtime).on = true;
    ASSERT_TRUE(run.RunUntilScene("Garage"));
    const int dollars = run.prefs->GetInt(Vordane::DollarsKey, 4500);
    run.prefs->SetInt(Vordane::LevelIdKey, 0); // as the levels window's first button stores it
    SceneEvents::SendLoadLevels();
    ASSERT_TRUE(run.RunUntilScene("City", 30));
    ASSERT_NE(LevelsOf(run), nullptr);
    ASSERT_EQ(LevelsOf(run)->ActiveIndex(), 0);

    for (double s = 0; s < 60 && !run.Find("RewardPopUp"); s += ShellRun::Step) run.Frame();
    ASSERT_NE(run.Find("RewardPopUp"), nullptr);
    const std::string shown(run.Find("RewardText")->GetComponent<Ui::Label>()->Text());
    ASSERT_TRUE(run.Click("NoThanksButton"));
    run.Seconds(0.2);
    const std::string bonus(run.Find("TotalMoneyText")->GetComponent<Ui::Label>()->Text());
    // Written as "$1,500": the digits are the amount.
    const auto amount = [](const std::string& text) {
        std::string digits;
        for (char c : text)
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() ? -1 : std::stoi(digits);
    };
    EXPECT_EQ(run.prefs->GetInt(Vordane::DollarsKey) - dollars, amount(shown) + amount(bonus));
    EXPECT_EQ(run.prefs->GetInt(*Vordane::ComposeKey(Vordane::CompletedKey, 0)), 1);

    ASSERT_TRUE(run.Click("NextLevelButton"));
    EXPECT_EQ(run.prefs->GetInt(Vordane::LevelIdKey), 1);
    for (double s = 0; s < 30 && !(run.SceneName() == "City" && LevelsOf(run) && LevelsOf(run)->ActiveIndex() == 1 &&
                                   !run.Switches().s_isSwitching);
         s += ShellRun::Step)
        run.Frame();
    ASSERT_NE(LevelsOf(run), nullptr);
    EXPECT_EQ(LevelsOf(run)->ActiveIndex(), 1);
    ASSERT_TRUE(run.Click("GarageButton"));
    EXPECT_TRUE(run.RunUntilScene("Garage", 30));
}

} // namespace
