// Rewarded videos in the garage through the real scene and the scripted ads SDK: the free-dollars
// dialogue stepping through its rewards, the timed offer and its special car, and a run with ads
// off, where every such reward comes without a video.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Content/Garage/RewardScreens.h"
#include "Project/Rewards/RewardGarage.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Rewards/FreeReward.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/AnalyticsReporter.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"

namespace {

using namespace TestSupport;
using Platform::Ads::AdFormat;
using Platform::Ads::AdOutcome;

// Plays the garage's reward dialogues against scripted videos and compares dollars, stored keys
// and visible pop-ups after each step. The list given to RewardGarage is consumed in order, so it
// has to match the order in which a test starts its videos. Clicks are followed by a frame or some
// seconds before results are read, and Reenter changes the store between two garage visits. The
// last two tests leave that pattern: one reads the analytics file back after the run has ended,
// the other builds a small scene and calls the payout directly.
std::string SpecialCarKey() { return *Vordane::ComposeKey(Vordane::BoughtCarKey, int(Vordane::CarRoster().size()) - 1); }

Vordane::ScriptedAd Watched() { return {AdFormat::Rewarded, AdOutcome::Complete}; }

// Opens the dialogue and plays its video; the dollars it paid.
int WatchForFreeDollars(RewardGarage& run) {
    // The free-reward button has to be reachable, so callers dismiss the finished pop-up or the
    // dialogue first. These are EXPECT checks because gtest's ASSERT macros need a function that
    // returns void; after a failed click the dollar difference is still returned.
    EXPECT_TRUE(run.Click("FreeRewardButton"));
    run.Frame();
    EXPECT_TRUE(run.Shown("FreeRewardPopUp"));
    const int before = run.Dollars();
    EXPECT_TRUE(run.Click("FreeRewardWatchButton"));
    // Two seconds beyond the video's length leave room for the payment and the pop-up that follows
    // it.
    run.Seconds(7.0); // the video plays 5 s
    return run.Dollars() - before;
}

TEST(FreeDollars, EachWatchedVideoPaysTheNextRewardAndTheLastOneRepeats) {
    // The five videos map to the five calls below: paid 1000, closed early for 0, then 1500, 2500
    // and 2500.
    RewardGarage run({Watched(), {AdFormat::Rewarded, AdOutcome::CloseEarly}, Watched(), Watched(), Watched()});
    run.Seconds(1.0);

    EXPECT_EQ(WatchForFreeDollars(run), 1000);
    EXPECT_TRUE(run.Shown("FreeRewardFinishedPopUp"));
    EXPECT_EQ(run.Text("FreeRewardAmount"), "1000");
    EXPECT_FALSE(run.Shown("FreeRewardPopUp"));
    ASSERT_TRUE(run.Click("FreeRewardFinishedButton"));
    run.Frame();
    // Opening the dialogue just to read it and cancelling must use up neither a video nor a
    // reward: the next watch still gets the list's second entry.
    ASSERT_TRUE(run.Click("FreeRewardButton"));
    run.Frame();
    EXPECT_NE(run.Text("FreeRewardPopUpText").find("1500"), std::string::npos) << "the next reward shows";
    ASSERT_TRUE(run.Click("FreeRewardCancelButton"));
    run.Frame();

    EXPECT_EQ(WatchForFreeDollars(run), 0) << "a video closed early pays nothing and moves nothing on";
    // After a video closed early the dialogue is still open, so it is cancelled here before the
    // garage is entered again.
    ASSERT_TRUE(run.Click("FreeRewardCancelButton"));
    run.Reenter([](Platform::PrefsStore&) {}); // the position is kept across visits
    run.Seconds(1.0);
    // 1500 is still due because the early close did not advance the position. 2500 is the third
    // and last reward, so it comes twice.
    for (int expected : {1500, 2500, 2500}) {
        EXPECT_EQ(WatchForFreeDollars(run), expected);
        ASSERT_TRUE(run.Click("FreeRewardFinishedButton"));
        run.Frame();
    }
}

TEST(FreeDollars, AStoredPositionPastItsRewardsIsClampedWithAWarning) {
    RewardGarage run;
    // Three rewards give positions 0 to 2, so a stored 9 is read as 2, whose amount is 2500. It is
    // written through Reenter so that the garage finds it on loading.
    run.Reenter([](Platform::PrefsStore& store) { store.SetInt(Vordane::FreeDollarsSwitcherKey, 9); });
    EXPECT_EQ(run.Logged(Platform::LogLevel::Warning, "outside its 3 rewards"), 1);
    ASSERT_TRUE(run.Click("FreeRewardButton"));
    run.Frame();
    EXPECT_NE(run.Text("FreeRewardPopUpText").find("2500"), std::string::npos);
}

TEST(Offer, ShowsAfterItsDelayThenAtOnceOnLaterEntriesAndNeverOnceTaken) {
    RewardGarage run({Watched()}); // the run's first garage entry
    // The two waits bracket the delay: nothing at 29 s, shown by 30.5 s.
    run.Seconds(29.0);
    EXPECT_FALSE(run.Shown("OfferPopUp"));
    run.Seconds(1.5);
    ASSERT_TRUE(run.Shown("OfferPopUp")) << "30 s into the first entry";
    // Closing the offer does not count as taking it, which is why the next entry shows it again.
    ASSERT_TRUE(run.Click("OfferCloseButton"));
    run.Frame();
    EXPECT_FALSE(run.Shown("OfferPopUp"));

    run.Reenter([](Platform::PrefsStore&) {});
    ASSERT_TRUE(run.Shown("OfferPopUp")) << "a later entry of the run shows it at once";
    ASSERT_TRUE(run.Click("OfferWatchButton"));
    // Waits for the car's ownership key rather than a fixed time; 10 s is ample for a 5 s video.
    ASSERT_TRUE(run.RunUntil([&] { return run.Int(SpecialCarKey(), 0) == 1; }, 10.0));
    run.Frame();
    EXPECT_FALSE(run.Shown("OfferPopUp"));
    EXPECT_EQ(run.Int(Vordane::OfferTakenKey), 1);

    run.Reenter([](Platform::PrefsStore&) {});
    // Longer than the first entry's 30 s delay, so a taken offer is shown to stay away both at
    // once and after a wait.
    run.Seconds(31.0);
    EXPECT_FALSE(run.Shown("OfferPopUp"));
}

// `--ads none`: no video anywhere, and the rewards that wanted one are given.
TEST(AdsOff, EveryRewardThatWantsAVideoIsGivenWithoutOne) {
    Platform::Ads::AdsSettings none;
    none.mode = Platform::Ads::AdsMode::None;
    RewardGarage run(none);
    ASSERT_TRUE(run.Click("FreeRewardButton"));
    run.Frame();
    EXPECT_EQ(run.Text("FreeRewardWatchButton"), "TAKE");
    const int before = run.Dollars();
    ASSERT_TRUE(run.Click("FreeRewardWatchButton"));
    // One frame is enough here, where the other tests wait 7 s: with ads off the click itself
    // leads to the payment.
    run.Frame();
    EXPECT_EQ(run.Dollars(), before + 1000);
    EXPECT_TRUE(run.Shown("FreeRewardFinishedPopUp"));

    run.Seconds(31.0);
    ASSERT_TRUE(run.Shown("OfferPopUp"));
    EXPECT_EQ(run.Text("OfferWatchButton"), "TAKE IT");
    ASSERT_TRUE(run.Click("OfferWatchButton"));
    run.Frame();
    EXPECT_EQ(run.Int(SpecialCarKey(), 0), 1);

    // No text of the garage, shown or waiting in a hidden prompt, promises a video.
    std::vector<Platform::Ui::Label*> labels;
    for (Platform::GameObject* root : run.t.runtime.ActiveScene()->RootObjects()) root->GetComponentsInChildren(labels, true);
    // Without any label the loop below would pass without checking anything.
    ASSERT_FALSE(labels.empty());
    for (const Platform::Ui::Label* label : labels) {
        const std::string text(label->Text());
        EXPECT_EQ(text.find("WATCH AD"), std::string::npos) << label->GetGameObject().Name();
        EXPECT_EQ(text.find("video"), std::string::npos) << label->GetGameObject().Name() << ": " << text;
    }
}

} // namespace

namespace {

// What a claimed day and a watched video leave in the analytics file.
TEST(RewardEvents, AClaimedDayAndAWatchedVideoAreReported) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder;
    // clearing it first drops what an earlier process with the same id left.
    const fs::path folder = fs::temp_directory_path() / ("vordane-reward-events-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        RewardGarage run({Watched()});
        Platform::Analytics::AnalyticsReporter reporter({.folder = folder, .apiKey = "test-key"}, &run.t.wallClock);
        run.t.runtime.SetService(&reporter);
        // Entered again after the reporter is registered, with step 1 and no countdown left, so
        // day 1 can be claimed at once.
        run.Reenter([&](Platform::PrefsStore& store) {
            store.SetInt(Vordane::CurrentRewardKey, 1);
            run.SaveCountdown(0);
        });
        ASSERT_TRUE(run.Click("TakeRewardButton"));
        run.Seconds(1.0);
        WatchForFreeDollars(run);
        run.Leave();
        // The reporter is declared after the run and so destroyed before it; unregistering keeps
        // the runtime from holding a pointer to a dead service.
        run.t.runtime.SetService<Platform::Analytics::AnalyticsReporter>(nullptr);
    }
    std::vector<nlohmann::json> lines;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    fs::remove_all(folder);
    // Gives the parameters of the first event with that name, or a null JSON value, which makes
    // the comparison fail when the event was not written.
    auto find = [&](const char* event) {
        for (const auto& l : lines)
            if (l["event"] == event) return l["params"];
        return nlohmann::json();
    };
    EXPECT_EQ(find("RewardClaimed"), (nlohmann::json{{"reward", "day"}, {"day", "1"}, {"dollars", "500"}}));
    EXPECT_EQ(find("RewardedVideo"), (nlohmann::json{{"placement", "RewardedFreeDollars"}, {"watched", "yes"}}));
}

} // namespace

namespace {

// The free-reward pop-up's amount reaches every show-ad button made before it announces; the finished
// pop-up shows it; a button that heard nothing pays 500.
TEST(FreeDollars, ShowAdButtonsPayTheAmountTheDialogueAnnounces) {
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced);
        ShellRun run(ShellRun::ScriptedAds(), "Garage");
        Vordane::Menu::FreeRewardShowAdButton* button = nullptr;
        Vordane::Menu::FreeRewardFinishedPopup* finished = nullptr;
        // The builder runs on LoadScene, so both pointers are null until then. The pop-up is
        // created last because its amount reaches buttons that already exist.
        run.t.runtime.RegisterScene("AdCost", [&](Platform::Scene& s) {
            button = &s.CreateObject("Button").AddComponent<Vordane::Menu::FreeRewardShowAdButton>();
            Platform::GameObject& canvas = Platform::Ui::CreateCanvas(s, "Canvas");
            finished = &s.CreateObject("Finished").AddComponent<Vordane::Menu::FreeRewardFinishedPopup>();
            finished->_rewardText = &Platform::Ui::CreateLabel(canvas, "Amount", "");
            if (announced) s.CreateObject("PopUp").AddComponent<Vordane::Menu::FreeRewardPopup>()._adCost = 800;
        });
        run.t.runtime.LoadScene("AdCost");
        run.Frame();
        const int before = run.prefs->GetInt(Vordane::DollarsKey, 4500);
        button->GainMoney();
        // Both reads use the same 4500 default, so the difference is right even when no dollars
        // have been stored yet.
        EXPECT_EQ(run.prefs->GetInt(Vordane::DollarsKey, 4500), before + (announced ? 800 : 500));
        EXPECT_EQ(std::string(run.Find("Amount")->GetComponent<Platform::Ui::Label>()->Text()), announced ? "800" : "");
    }
}

} // namespace
