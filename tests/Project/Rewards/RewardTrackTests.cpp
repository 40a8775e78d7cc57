// The garage's reward track through the real scene: the seven tiles' states, a claim paid once, the
// car reward, and the count-down across runs on the settable wall clock (time passed while closed,
// a clock set back or forward, a saved moment that cannot be read).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Content/Garage/RewardScreens.h"
#include "Project/Rewards/RewardGarage.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Rewards/DailyReward.h"
#include "platform/core/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"

namespace {

using namespace TestSupport;
using Platform::PrefsStore;
using Vordane::Menu::DailyReward::BaseReward;
using Vordane::Menu::DailyReward::RewardState;
constexpr RewardState A = RewardState::Active, C = RewardState::Current, L = RewardState::Locked;

// The streak begun (the car taken), on day `streak`, that day already reached, the next one an hour off.
void OnDay(RewardGarage& run, int streak) {
    run.Reenter([&](PrefsStore& store) {
        store.SetInt(Vordane::CurrentRewardKey, 1);
        store.SetInt(Vordane::DailyRewardStreakKey, streak);
        Vordane::SetBool(store, Vordane::DailyRewardPendingKey, true);
        run.SaveCountdown(3600);
    });
}

TEST(RewardTrack, TheSevenTilesShowTakenCurrentAndLockedDays) {
    const struct {
        int streak;
        std::vector<RewardState> states;
    } cases[] = {
        {0, {C, L, L, L, L, L, L}},
        {2, {A, A, C, L, L, L, L}},
        {7, {A, A, A, A, A, A, A}}, // past the last tile: none is current
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streak);
        RewardGarage run;
        OnDay(run, c.streak);
        ASSERT_TRUE(run.Click("RewardsButton"));
        run.Frame();
        ASSERT_TRUE(run.Shown("DailyStreakView"));
        const auto& tiles = run.Streak()._rewards;
        ASSERT_EQ(tiles.size(), c.states.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->state, c.states[i]) << "tile " << i;
            EXPECT_EQ(tiles[i]->_selection->GetGameObject().ActiveSelf(), c.states[i] == C) << "tile " << i;
        }
        const int take = run.Find("TakeRewardButton")->GetComponent<BaseReward>()->GetRewardAmount();
        EXPECT_EQ(take, c.streak < 7 ? Vordane::DailyAmounts[c.streak] : 0);
        EXPECT_FALSE(run.Clickable("TakeRewardButton")) << "the next day is an hour off";
    }
}

TEST(RewardTrack, ANegativeTileAmountPaysNothing) {
    RewardGarage run;
    OnDay(run, 1);
    ASSERT_TRUE(run.Click("RewardsButton"));
    run.Frame();
    run.Streak()._rewards[1]->BaseReward::Reward = -50; // a designer's slip
    run.Countdown().SetReady();                        // the day comes: the take button copies its amount
    const int before = run.Dollars();
    ASSERT_TRUE(run.Click("TakeRewardButton"));
    run.Frame();
    EXPECT_EQ(run.Dollars(), before);
}

TEST(RewardTrack, AClaimPaysOnceAndLocksTheButtonUntilTheNextDayAWeekAwayComesOnce) {
    RewardGarage run;
    run.Reenter([&](PrefsStore& store) {
        store.SetInt(Vordane::CurrentRewardKey, 1);
        run.SaveCountdown(0); // the first day is ready
    });
    EXPECT_TRUE(run.Shown("RewardTrackPopUp")) << "a ready day shows itself";
    EXPECT_TRUE(run.Shown("RewardReadyMark")) << "and is marked in the main view";
    EXPECT_EQ(run.Streak().ActiveDayIndex(), 0);
    ASSERT_TRUE(run.Clickable("TakeRewardButton"));

    const int before = run.Dollars();
    ASSERT_TRUE(run.Click("TakeRewardButton"));
    run.Frame();
    EXPECT_EQ(run.Dollars(), before + Vordane::DailyAmounts[0]);
    EXPECT_FALSE(run.Click("TakeRewardButton")) << "locked until the count-down is over";
    EXPECT_FALSE(run.Shown("RewardReadyMark"));
    EXPECT_EQ(run.Countdown().RemainingSeconds(), RewardGarage::Day - 1);
    EXPECT_EQ(run.Text("RewardsTime"), "23:59:59");
    run.Countdown().UpdateCurrentTime(); // evaluated again while it counts (as an enable does)
    run.Seconds(2.5);
    EXPECT_EQ(run.Countdown().RemainingSeconds(), RewardGarage::Day - 3) << "one tick a second: one count at a time";

    run.Reenter([](PrefsStore&) {});
    EXPECT_FALSE(run.Clickable("TakeRewardButton")) << "a claimed day stays claimed in the next visit";
    EXPECT_EQ(run.Dollars(), before + Vordane::DailyAmounts[0]);
    EXPECT_EQ(run.Int(Vordane::CurrentRewardKey), 2);

    // A week later: one day more, however long it has been, and not again at the next entry.
    run.Reenter([&](PrefsStore&) { run.t.wallClock.AdvanceSeconds(7.0 * RewardGarage::Day); });
    EXPECT_EQ(run.Streak().ActiveDayIndex(), 1);
    EXPECT_TRUE(run.Clickable("TakeRewardButton"));
    run.Reenter([](PrefsStore&) {});
    EXPECT_EQ(run.Streak().ActiveDayIndex(), 1);
    EXPECT_EQ(run.Int(Vordane::DailyRewardStreakKey), 1);
}

TEST(RewardTrack, TheFirstRewardIsTheSpecialCarAndThenTheStreakBegins) {
    RewardGarage run;
    EXPECT_FALSE(run.Clickable("ClaimCarButton")) << "a first run waits a full period";
    EXPECT_EQ(run.Countdown().RemainingSeconds(), RewardGarage::Day - 1);
    run.Reenter([&](PrefsStore&) { run.SaveCountdown(0); });
    ASSERT_TRUE(run.Shown("RewardTrackPopUp"));
    ASSERT_TRUE(run.Click("ClaimCarButton"));
    run.Frame();
    const int special = int(Vordane::CarRoster().size()) - 1;
    EXPECT_EQ(run.Int(*Vordane::ComposeKey(Vordane::BoughtCarKey, special), 0), 1);
    EXPECT_EQ(run.Int(Vordane::CurrentRewardKey), 1);
    EXPECT_FALSE(run.Shown("ClaimCarButton"));
    EXPECT_TRUE(run.Shown("DailyStreakView"));
    EXPECT_FALSE(run.Clickable("TakeRewardButton")) << "day one comes a period after the car";
    EXPECT_EQ(run.Countdown().RemainingSeconds(), RewardGarage::Day - 1);
}

// The time left when a previous run saved, and the wall clock now: what the garage shows.
TEST(RewardCountdown, TimePassedWhileClosedIsTakenOffAndTheRestStaysWithinThePeriod) {
    using Platform::DateTime;
    const DateTime noon = RewardGarage::Noon;
    const struct {
        const char* what;
        int saved;
        std::string savedAt;
        DateTime now;
        int left; // after the first tick; 0: ready
        const char* warning;
    } cases[] = {
        {"600.4 s later", 3600, noon.ToInvariantString(), noon.AddSeconds(600.4), 2998, nullptr},
        {"the clock set back an hour", 600, noon.ToInvariantString(), noon.AddSeconds(-3600), 599, "behind the last save"},
        {"two hours later", 3600, noon.ToInvariantString(), noon.AddSeconds(7200), 0, nullptr},
        {"more saved than a period", 999999, noon.ToInvariantString(), noon, RewardGarage::Day - 1, nullptr},
        {"a saved moment that cannot be read", 600, "13/45/2026 99:00:00", noon, RewardGarage::Day - 1, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RewardGarage run;
        run.Reenter([&](PrefsStore& store) {
            store.SetString(Vordane::LastSavedTimeKey, c.savedAt);
            store.SetInt(Vordane::LastSavedCountdownKey, c.saved);
            run.t.wallClock.Set(c.now);
        });
        if (c.left == 0) {
            EXPECT_TRUE(run.Countdown().IsRewardReady());
            EXPECT_EQ(run.Text("RewardsTime"), "READY");
            EXPECT_TRUE(run.Clickable("ClaimCarButton"));
        } else {
            EXPECT_FALSE(run.Countdown().IsRewardReady());
            EXPECT_EQ(run.Countdown().RemainingSeconds(), c.left);
            EXPECT_EQ(run.Text("RewardsTime"), Platform::FormatTimeSpan(c.left, "hh\\:mm\\:ss"));
        }
        if (c.warning) {
            EXPECT_EQ(run.Logged(Platform::LogLevel::Warning, c.warning), 1);
        }
    }
}

// A real quit and a new run 600.4 s later, on a file: the count-down goes on from what was saved.
TEST(RewardCountdown, AQuitSavesTheTimeLeftAndTheNextRunTakesOffTheTimeAway) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vordane-countdown-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    int saved = 0;
    {
        ShellRun first(PrefsStore::Open(folder), "GameInitializer");
        ASSERT_TRUE(first.RunUntilScene("Garage"));
        first.Seconds(3.0);
    }
    {
        const auto store = PrefsStore::Open(folder);
        saved = store->GetInt(Vordane::LastSavedCountdownKey, -1);
        EXPECT_EQ(store->GetString(Vordane::LastSavedTimeKey), RewardGarage::Noon.ToInvariantString());
        EXPECT_GT(saved, RewardGarage::Day - 10);
    }
    {
        ShellRun second(PrefsStore::Open(folder), "GameInitializer");
        second.t.wallClock.Set(RewardGarage::Noon.AddSeconds(600.4));
        ASSERT_TRUE(second.RunUntilScene("Garage"));
        const int left = second.t.runtime.FindFirst<Vordane::Menu::DailyReward::RewardCountdown>()->RemainingSeconds();
        // 600.4 s away, the fraction dropped, the first tick, and at most a second or two in the garage.
        EXPECT_LE(left, saved - 602);
        EXPECT_GE(left, saved - 604);
    }
    fs::remove_all(folder);
}

} // namespace
