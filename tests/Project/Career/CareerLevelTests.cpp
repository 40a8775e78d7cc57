// A career level through the real City scene, headless: set-up, countdown, chain, bays, judge, clock
// and the result pop-ups' payments.
#include <gtest/gtest.h>

#include "Project/Career/CareerRun.h"
#include "Scripts/Data/LevelsData.h"
#include "Scripts/Game/UI/LevelStatus/RewardPopUp.h"
#include "Career/FlashLight.h"
#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Career/CareerProgress.h"
#include "Scripts/Game/UI/LevelStatus/LevelStatsPopUps.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "platform/ads/Ads.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "Scripts/Game/BayGlow.h"
#include "Scripts/Game/LevelScreen.h"
#include "Vehicle/InputSystem.h"

namespace {

using namespace TestSupport;
using Vordane::ComposeKey;

// Searches for a part of a line, so a test need not know the full wording of the message.
bool Logged(const CityRun& run, const std::string& text) {
    for (const auto& l : run.log.lines)
        if (l.second.find(text) != std::string::npos) return true;
    return false;
}

// Safe to poll on each frame: a failed level has no judge any more, and that reads as not
// finished.
bool Finished(CareerRun& run) { return run.Judge() && run.Judge()->Finished(); }

// Presses a button as a player could. A missing object, an object without a button and a button
// that is not clickable all give false, so asserting on the result also checks that the button can
// be used at that moment.
bool Click(CareerRun& run, const char* name) {
    GameObject* go = run.t.runtime.Find(name);
    auto* button = go ? go->GetComponent<Ui::Button>() : nullptr;
    if (!button || !button->IsClickable()) return false;
    button->Click();
    return true;
}

// Reads 4500 while no amount is stored. The tests compare two readings, so this default has to
// match the sum the game itself starts from, or the first payment would show a wrong difference.
int Dollars(CareerRun& run) { return run.prefs->GetInt(Vordane::DollarsKey, 4500); }

// Level 0 of the file, with a different time limit and reward.
std::shared_ptr<const std::vector<Vordane::LevelSpec>> FirstLevel(bool timed, int seconds, int reward) {
    // Works on a copy, so the shared level list stays as it is for the other tests. The minutes
    // are set to zero, which makes the seconds the whole time limit.
    auto levels = std::make_shared<std::vector<Vordane::LevelSpec>>(Vordane::CareerLevels());
    (*levels)[0].timed = timed;
    (*levels)[0].minutes = 0;
    (*levels)[0].seconds = seconds;
    (*levels)[0].reward = reward;
    return levels;
}

// Steps the run frame by frame from a fresh start and notes each new countdown text, the time
// "GO!" appears and the time the car accepts control.
TEST(CareerLevel, FreshInstallCountsDownAfterTheFirstLandingAndGivesControlJustAfterGo) {
    CareerRun run({});
    ASSERT_NE(run.ActiveLevel(), nullptr);
    EXPECT_EQ(run.Setup().ActiveIndex(), 0);
    EXPECT_EQ(run.prefs->GetInt(Vordane::LevelIdKey, -1), 0);
    EXPECT_EQ(run.Text("CheckpointsText"), "0/3");
    EXPECT_FALSE(run.Car().canControll);

    std::vector<std::string> shown;
    double goAt = -1.0, controlAt = -1.0;
    // At most 400 steps of 0.02 s, so 8 s; the loop ends early once control is given. If that does
    // not happen, controlAt stays at -1 and the comparison at the end fails.
    for (int i = 0; i < 400 && controlAt < 0; ++i) {
        run.Seconds(CityRun::Step);
        const std::string text = run.Text("CountdownText");
        // A text stays up for many frames, so it is recorded only when it differs from the last
        // one. That turns the frames into the plain order 3, 2, 1, GO!.
        if (text != "<none>" && !text.empty() && (shown.empty() || shown.back() != text)) {
            shown.push_back(text);
            // Both times count whole steps of this loop, so their difference is a multiple of 0.02
            // s. The tolerance below accepts one, two or three steps.
            if (text == "GO!") goAt = i * CityRun::Step;
        }
        if (run.Car().canControll && controlAt < 0) controlAt = i * CityRun::Step;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    ASSERT_GE(goAt, 0.0);
    // 0.03 s later: the second frame of 0.02 s after "GO!".
    EXPECT_NEAR(controlAt - goAt, 0.04, 0.021);
}

TEST(CareerLevel, ALevelIdWithoutALevelPlaysLevelZero) {
    CareerOptions o;
    o.levelId = 57;
    CareerRun run(o);
    EXPECT_EQ(run.Setup().ActiveIndex(), 0);
    // The stored id is put right as well, so a later read of it no longer finds 57.
    EXPECT_EQ(run.prefs->GetInt(Vordane::LevelIdKey, -1), 0);
    EXPECT_TRUE(Logged(run, "no level 57"));
}

TEST(CareerLevel, OtherModesStartNoLevel) {
    for (const char* mode : {"FreeMode", "City", "Online"}) {
        CareerOptions o;
        // The mode must be in the store before the scene sets itself up, so it is written by this
        // hook and not after the run is constructed.
        o.before = [mode](CityRun& r) { r.prefs->SetString(Vordane::CurrentSceneKey, mode); };
        CareerRun run(o);
        EXPECT_EQ(run.ActiveLevel(), nullptr) << mode;
    }
}

// The autopilot takes level 0's two gates and its bay; the finish stores completion, 3 stars, the time.
TEST(CareerLevel, TheChainPassedInOrderFinishesTheLevel) {
    CareerOptions o;
    o.autopilot = true;
    CareerRun run(o);
    std::vector<int> counts;
    auto counted = run.Chain().CheckpointPassed.Connect([&](int n) { counts.push_back(n); });
    ASSERT_TRUE(run.RunUntil([&] { return Finished(run); }, 60));
    // The signal carries the number of checkpoints passed so far: the two gates give 1 and 2, the
    // bay gives 3. A checkpoint skipped or reported twice would change the list.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(run.Text("CheckpointsText"), "3/3");
    EXPECT_EQ(run.prefs->GetInt(*ComposeKey(Vordane::CompletedKey, 0)), 1);
    EXPECT_EQ(run.prefs->GetInt(*ComposeKey(Vordane::StarKey, 0)), 3);
    EXPECT_EQ(run.prefs->GetInt(Vordane::TotalPassedKey), 1);
    const float seconds = run.prefs->GetFloat(*ComposeKey(Vordane::SecondsKey, 0), -1.0f);
    EXPECT_GT(seconds, 3.0f);
    // The seconds are a float that holds a whole number: 12 passes, 12.4 would be compared with 12
    // and fail. The default of -1 for a missing key is caught by the check before.
    EXPECT_EQ(seconds, float(int(seconds)));
    // A kinematic body is not moved by forces, so the car stays where it finished while the
    // pop-ups are open.
    EXPECT_TRUE(run.Car().GetComponent<RigidBody>()->IsKinematic());
    run.Seconds(0.1);
    EXPECT_TRUE(run.Active("LevelStatusPopUp"));
    EXPECT_EQ(run.Text("ResultText"), "LEVEL COMPLETE");
}

// Puts the car at rest in level 0's bay, facing `yaw` relative to the bay, then lets the triggers see it.
bool TakenWhenParked(float yaw, float sideways) {
    CareerRun run({});
    if (!run.RunUntil([&] { return run.Started(); }, 10)) return false;
    CheckpointManager& chain = run.Chain();
    // Take the two gates on the way, as if driven through.
    chain.NextCheckpoint();
    // Two calls take the chain past both gates, which leaves the bay, Checkpoint2, as the current
    // checkpoint.
    chain.NextCheckpoint();
    run.Seconds(0.1);
    GameObject* bay = run.t.runtime.Find("Checkpoint2");
    const Vector3 centre = bay->GetTransform().Position();
    RigidBody* body = run.Car().GetComponent<RigidBody>();
    // The offset is along the world's x axis and the yaw is a world angle. They match sideways and
    // facing in the bay only while level 0's bay is not turned.
    body->SetPositionAndRotation(centre + Vector3(sideways, 0.35f, 0), Quaternion::Euler(0, yaw, 0));
    // Any speed left in the body would carry the car away from the chosen spot during the wait.
    body->SetVelocity(Vector3::Zero());
    run.Seconds(0.6);
    return Finished(run);
}

// The first case shows that the set-up itself is accepted. The other two change one thing each,
// first the heading and then the position, so a refusal can be put down to that change.
TEST(CareerLevel, ABayIsTakenOnlyWhenAllItsVolumesHoldTheCarFacingTheRightWay) {
    EXPECT_TRUE(TakenWhenParked(0.0f, 0.0f));
    EXPECT_FALSE(TakenWhenParked(180.0f, 0.0f)) << "facing out of the bay";
    EXPECT_FALSE(TakenWhenParked(0.0f, 2.6f)) << "half out to the side";
}

// Three stars less one per hit: 0, 1 and 2 hits store 3, 2 and 1 stars. With 3 hits the level can
// still be finished but no star count is stored, and the 4th hit ends it as failed.
TEST(CareerLevel, StarsFollowTheCollisionsAndTheFourthFails) {
    for (int hits = 0; hits <= 4; ++hits) {
        CareerOptions o;
        o.autopilot = true;
        CareerRun run(o);
        ASSERT_TRUE(run.RunUntil([&] { return run.Started(); }, 10));
        // Counted directly on the judge, without a contact, so several hits can follow one another
        // within one frame.
        for (int i = 0; i < hits; ++i) run.Judge()->CountCollision();
        if (hits == 4) {
            run.Seconds(0.1);
            EXPECT_EQ(run.Judge(), nullptr) << "the judge is gone";
            EXPECT_TRUE(run.Active("LevelFailedPopUp"));
            EXPECT_EQ(run.prefs->GetInt(Vordane::TotalFailedKey), 1);
            // Asks for the key itself, because a stored 0 and a key that was never written would
            // both read as 0.
            EXPECT_FALSE(run.prefs->HasKey(*ComposeKey(Vordane::CompletedKey, 0)));
            continue;
        }
        EXPECT_EQ(run.Text("StarsText"), Vordane::Game::LevelScreen::Stars(3 - hits));
        ASSERT_TRUE(run.RunUntil([&] { return Finished(run); }, 60)) << hits;
        const std::string star = *ComposeKey(Vordane::StarKey, 0);
        // With 3 hits the result would be 0 stars; the level then leaves the key out instead of
        // writing a 0.
        if (hits <= 2)
            EXPECT_EQ(run.prefs->GetInt(star), 3 - hits) << hits;
        else
            EXPECT_FALSE(run.prefs->HasKey(star)) << hits;
    }
}

TEST(CareerLevel, EachCountedHitShowsAtOnceWithTheStarItCost) {
    CareerRun run({});
    ASSERT_TRUE(run.RunUntil([&] { return run.Started(); }, 10));
    run.Judge()->CountCollision();
    // A single frame is all the screen gets to show the hit, the new count and the remaining
    // stars.
    run.Seconds(0.02);
    EXPECT_TRUE(run.Active("HitText"));
    EXPECT_EQ(run.Text("HitText"), "HIT 1  -1 \u2605");
    EXPECT_EQ(run.Text("CollisionsText"), "1");
    EXPECT_EQ(run.Text("StarsText"), Vordane::Game::LevelScreen::Stars(2));
}

// A real contact: driving into level 1's parked car counts once, however long the car pushes on it.
TEST(CareerLevel, AnObstacleCountsOnceEveryThreeSeconds) {
    CareerOptions o;
    o.levelId = 1;
    CareerRun run(o);
    ASSERT_TRUE(run.RunUntil([&] { return run.Started(); }, 10));
    GameObject* parked = run.t.runtime.Find("ParkedCar0");
    ASSERT_NE(parked, nullptr);
    RigidBody* body = run.Car().GetComponent<RigidBody>();
    const Vector3 at = parked->GetTransform().Position();
    // Set 5.5 m back along z and facing along it, so that driving straight ahead leads into the
    // parked car.
    body->SetPositionAndRotation(at + Vector3(0, 0.35f, -5.5f), Quaternion::Identity());
    run.input.SetVirtualAxis("Horizontal", 0.0f);
    auto* system = run.t.runtime.Find("DrivingInput")->GetComponent<InputSystem>();
    system->ThrottleForward();
    // Shorter than the three seconds after which the same obstacle may count again, so one contact
    // that lasts must leave the count at 1.
    run.Seconds(2.0);
    EXPECT_EQ(run.Judge()->CollisionCount, 1);
    EXPECT_EQ(run.Text("CollisionsText"), "1");
    system->ThrottleRelease();
}

TEST(CareerLevel, ATimeOutShowsZerosAndALaterFinishStoresCompletionAsAFailure) {
    CareerOptions o;
    o.autopilot = true;
    // Four seconds are too few for the autopilot to finish. The reward is odd so that the rounding
    // shows: half of 501 is 250.5, and 250 is paid.
    o.levels = FirstLevel(true, 4, 501);
    CareerRun run(o);
    const int before = Dollars(run);
    // Running out of time does not end the level. The judge stays, the autopilot drives on, and
    // the later finish is what the rest of the test looks at.
    ASSERT_TRUE(run.RunUntil([&] { return run.Judge() && run.Judge()->TimeRanOut(); }, 20));
    EXPECT_EQ(run.Text("LevelTimeText"), "00:00:00");
    ASSERT_TRUE(run.RunUntil([&] { return Finished(run); }, 60));
    EXPECT_EQ(run.prefs->GetInt(*ComposeKey(Vordane::CompletedKey, 0)), 1);
    EXPECT_FALSE(run.prefs->HasKey(*ComposeKey(Vordane::MinutesKey, 0))) << "no best time from a run out of time";
    run.Seconds(0.1);
    EXPECT_EQ(run.Text("ResultText"), "TIME IS UP");
    // Half the reward, rounded down to whole dollars, shown and paid (with the level, no bonus).
    ASSERT_TRUE(run.RunUntil([&] { return run.Active("RewardPopUp"); }, 5));
    EXPECT_EQ(run.Text("RewardText"), "$250");
    // The money is in the wallet while the pop-up is still open. The same check after the button
    // is pressed shows that closing it pays nothing more.
    EXPECT_EQ(Dollars(run) - before, 250);
    ASSERT_TRUE(Click(run, "NoThanksButton"));
    run.Seconds(0.1);
    EXPECT_EQ(Dollars(run) - before, 250);
    EXPECT_TRUE(run.Active("LevelFailedPopUp"));
    EXPECT_EQ(run.Text("FailedTimeText"), "0:00") << "the clock ran out";
    EXPECT_EQ(run.Text("FailedHitsText"), "0") << "every row filled";
}

TEST(CareerLevel, TheBestTimeKeepsTheFasterRunsMinutesAndSeconds) {
    CareerOptions o;
    o.autopilot = true;
    // Stores a best time of 0 min 2 s before the run. The finish must then leave it alone, since
    // no drive through the chain is that quick.
    o.before = [](CityRun& r) {
        r.prefs->SetFloat(*ComposeKey(Vordane::MinutesKey, 0), 0.0f);
        r.prefs->SetFloat(*ComposeKey(Vordane::SecondsKey, 0), 2.0f); // faster than any drive
    };
    CareerRun run(o);
    ASSERT_TRUE(run.RunUntil([&] { return Finished(run); }, 60));
    EXPECT_EQ(run.prefs->GetFloat(*ComposeKey(Vordane::SecondsKey, 0)), 2.0f);
    // Minutes and seconds are separate keys, so both are checked: replacing just one of them would
    // mix two runs into a time nobody drove.
    EXPECT_EQ(run.prefs->GetFloat(*ComposeKey(Vordane::MinutesKey, 0)), 0.0f);
}

// One way through the reward pop-up: whether the video is watched, the level's own reward, the
// text expected for the final amount, and what the wallet gains from the reward. The statistics'
// bonus of 300 is not part of paid.
struct PaymentCase {
    bool doubled;
    int reward;
    const char* shown;
    int paid;
};

// What the pop-ups show is what the wallet gets, once; all of it is paid as the level is won, so
// leaving at the reward pop-up loses nothing, and the video adds the doubled half.
TEST(CareerLevel, TheRewardPaidIsTheRewardShown) {
    for (const PaymentCase& c : {PaymentCase{false, 500, "$500", 500}, PaymentCase{true, 500, "$1,000", 1000}}) {
        CareerOptions o;
        o.autopilot = true;
        o.levels = FirstLevel(false, 59, c.reward);
        // The ads are ready at once and the rewarded video is scripted to complete, so the
        // doubling does not depend on how an ad turns out.
        o.ads.initializeSeconds = 0.0;
        o.adOutcomes = {{Platform::Ads::AdFormat::Rewarded, Platform::Ads::AdOutcome::Complete}};
        CareerRun run(o);
        const int before = Dollars(run);
        ASSERT_TRUE(run.RunUntil([&] { return run.Active("RewardPopUp"); }, 70));
        EXPECT_EQ(run.Text("RewardText"), "$" + std::to_string(c.reward));
        // The statistics' bonus of 300 is already included here, although its pop-up opens later.
        // A reward of 500 gives 800 at this point; after the video the total is 1300.
        EXPECT_EQ(Dollars(run) - before, c.reward + 300) << "paid as the level was won";
        if (c.doubled) {
            ASSERT_TRUE(Click(run, "DoubleRewardButton"));
            ASSERT_TRUE(run.RunUntil([&] { return run.Active("CollectButton"); }, 10));
            // Once the reward is doubled the first pair of choices must be gone, or it could be
            // doubled or declined a second time.
            EXPECT_FALSE(run.Active("RewardButtons"));
            EXPECT_EQ(run.Text("RewardText"), c.shown);
            ASSERT_TRUE(Click(run, "CollectButton"));
        } else {
            ASSERT_TRUE(Click(run, "NoThanksButton"));
        }
        run.Seconds(0.1);
        // The reward, then the statistics' own bonus, each exactly as shown.
        ASSERT_TRUE(run.Active("FinishedStatsPopUp"));
        EXPECT_EQ(run.Text("TotalMoneyText"), "$300") << "no hits, no time left on an untimed level";
        EXPECT_EQ(Dollars(run) - before, c.paid + 300) << c.shown;
        // Waits on after the last pop-up has opened, to catch a second payment that would arrive
        // late.
        run.Seconds(1.0);
        EXPECT_EQ(Dollars(run) - before, c.paid + 300) << "paid once";
    }
}

// The statistics of a finish in time: a time-left row only where the level has a clock, and the rows
// shown one even step apart from the top.
TEST(CareerLevel, TheStatisticsShowTimeLeftOnlyOnTimedLevelsInEvenlySpacedRows) {
    for (const bool timed : {false, true}) {
        CareerOptions o;
        o.autopilot = true;
        // The list from FirstLevel is const, so it is copied once more to set the minutes. A limit
        // of 5:00 leaves the autopilot plenty of time, so the timed run is a finish in time.
        auto levels = std::make_shared<std::vector<Vordane::LevelSpec>>(*FirstLevel(timed, 0, 500));
        (*levels)[0].minutes = 5;
        o.levels = levels;
        CareerRun run(o);
        ASSERT_TRUE(run.RunUntil([&] { return run.Active("RewardPopUp"); }, 70));
        ASSERT_TRUE(Click(run, "NoThanksButton"));
        run.Seconds(0.1);
        ASSERT_TRUE(run.Active("FinishedStatsPopUp"));
        EXPECT_EQ(run.Active("TimeMoneyTextRow"), timed) << "timed " << timed;
        std::vector<float> ys;
        for (const char* row : {"TimeMoneyTextRow", "TouchMoneyTextRow", "TotalMoneyTextRow"}) {
            if (!run.Active(row)) continue;
            // A row's value label has the row's name without the final "Row": the first 13 of the
            // 16 characters of TimeMoneyTextRow give TimeMoneyText.
            const std::string value(row, std::string_view(row).size() - 3); // the row's value label
            EXPECT_NE(run.Text(value.c_str()), "") << row;
            Platform::Vector2 corners[4];
            Platform::Ui::RectTransform::Of(*run.t.runtime.Find(row))->GetScreenCorners(corners);
            // Corners 0 and 2 lie opposite each other, so the mean of their heights is the middle
            // of the row on the screen.
            ys.push_back((corners[0].y + corners[2].y) * 0.5f);
        }
        ASSERT_EQ(ys.size(), timed ? 3u : 2u);
        // The row that comes first depends on the clock. On an untimed level the time row is
        // hidden and the touch row has to move up into its place.
        const float top = Platform::Ui::RectTransform::Of(*run.t.runtime.Find(timed ? "TimeMoneyTextRow" : "TouchMoneyTextRow"))
                              ->anchoredPosition.y;
        EXPECT_FLOAT_EQ(top, -150.0f) << "the first row shown starts the list";
        // The gap between the first two rows is the measure for the later ones. With two rows
        // there is nothing to compare and the loop does not run.
        for (size_t i = 2; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], ys[1] - ys[0], 0.5f) << "timed " << timed;
    }
}

} // namespace

namespace {

// Scripted ads that are ready at once, with banners to show.
CareerOptions WithBanners() {
    CareerOptions o;
    o.ads.initializeSeconds = 0.0;
    for (int i = 0; i < 4; ++i) o.adOutcomes.push_back({Platform::Ads::AdFormat::Banner, Platform::Ads::AdOutcome::Ready});
    return o;
}

// Both lookups are used without a check, so this may be called only in a run whose SceneTransition
// object carries the ad service.
Vordane::Ads::AdInitializator& AdService(CareerRun& run) {
    return *run.t.runtime.Find("SceneTransition")->GetComponent<Vordane::Ads::AdInitializator>();
}

TEST(CareerMenus, PauseShowsTheLeavePopUpWithTheBigBannerAndCancelRestoresBoth) {
    CareerRun run(WithBanners());
    run.Seconds(0.5);
    // The banner checks below rely on the service being ready, so a failure here points to the ads
    // and not to the pop-up.
    ASSERT_TRUE(AdService(run).IsInitialized());
    ASSERT_TRUE(Click(run, "PauseButton"));
    run.Seconds(0.1);
    EXPECT_TRUE(run.Active("LeavePopUp"));
    EXPECT_EQ(AdService(run).Banner()->Size(), Platform::Ads::BannerSize::MediumRectangle);
    EXPECT_EQ(AdService(run).Banner()->Position(), Platform::Ads::BannerPosition::TopRight);
    ASSERT_TRUE(Click(run, "LeaveCancelButton"));
    run.Seconds(0.1);
    EXPECT_FALSE(run.Active("LeavePopUp"));
    EXPECT_EQ(AdService(run).Banner()->Size(), Platform::Ads::BannerSize::Standard);
    EXPECT_EQ(AdService(run).Banner()->Position(), Platform::Ads::BannerPosition::TopCenter);
    // The clock keeps running under the pop-up; restart opens and cancels the same way.
    ASSERT_TRUE(Click(run, "RestartButton"));
    run.Seconds(0.1);
    EXPECT_TRUE(run.Active("RestartPopUp"));
    ASSERT_TRUE(Click(run, "RestartCancelButton"));
    run.Seconds(0.1);
    EXPECT_FALSE(run.Active("RestartPopUp"));
}

// Escape, the pad's Start and the app leaving the screen stop the level under the pause pop-up;
// RESUME (or Escape, or Start, again) lets it run on from where it stopped.
TEST(CareerMenus, APauseStopsTheLevelUntilResumed) {
    enum class How { Escape, Start, AppPaused };
    for (How how : {How::Escape, How::Start, How::AppPaused}) {
        SCOPED_TRACE(int(how));
        CareerOptions o;
        o.autopilot = true; // the car moves, the clock runs
        o.levels = FirstLevel(true, 50, 500);
        CareerRun run(o);
        ASSERT_TRUE(run.RunUntil([&] { return run.Started(); }, 10));
        run.Seconds(1.0);
        run.input.GetGamepad().Connect("pad");
        // One full press: down for one frame, up for the next. The release needs a frame of its
        // own so that the second call counts as a new press and not as a key still held.
        const auto press = [&] {
            run.input.NewFrame();
            if (how == How::Escape) run.input.KeyDown(Key::Escape);
            if (how == How::Start) run.input.GetGamepad().SetButton(GamepadButton::Start, true);
            // The app leaves and comes back before the next frame, and the pop-up must still open.
            // The comma keeps both calls under the condition, so the other two cases do not pause
            // the app.
            if (how == How::AppPaused) run.t.runtime.SetPaused(true), run.t.runtime.SetPaused(false);
            run.t.Frame(CityRun::Step);
            run.input.NewFrame();
            run.input.KeyUp(Key::Escape);
            run.input.GetGamepad().SetButton(GamepadButton::Start, false);
            run.t.Frame(CityRun::Step);
        };
        press();
        EXPECT_TRUE(run.Active("PausePopUp"));
        EXPECT_FALSE(run.Active("LeavePopUp"));
        const double clock = run.Judge()->ElapsedSeconds();
        const Vector3 at = run.CarTransform().Position();
        // The frames go on for two seconds while the game's time stands. No time is added to the
        // clock, so the two readings must be exactly equal.
        run.Seconds(2.0);
        EXPECT_EQ(run.Judge()->ElapsedSeconds(), clock) << "the clock stands";
        EXPECT_LT((run.CarTransform().Position() - at).Magnitude(), 0.01f) << "the car stands";
        // Leaving the app again is not a way to resume, so this case uses the button; the other
        // two press the same key or button a second time.
        if (how == How::AppPaused) {
            ASSERT_TRUE(Click(run, "ResumeButton"));
        } else {
            press();
        }
        run.Seconds(1.0);
        EXPECT_FALSE(run.Active("PausePopUp"));
        // The frames that press runs after resuming also count, up to 0.04 s for its two steps,
        // which is why the difference is not exactly 1.
        EXPECT_NEAR(run.Judge()->ElapsedSeconds() - clock, 1.0, 0.1) << "and runs on";
    }
}

// Escape closes the leave pop-up without pausing, and does nothing once the level has ended.
TEST(CareerMenus, EscapeClosesTheLeavePopUpWithoutPausingAndNeverPausesAnEndedLevel) {
    CareerOptions o;
    o.autopilot = true;
    CareerRun run(o);
    ASSERT_TRUE(run.RunUntil([&] { return run.Started(); }, 10));
    const auto escape = [&] { run.Tap(Key::Escape); };
    // Despite its name, PauseButton opens the leave pop-up, under which the time scale stays at 1.
    // PausePopUp is a separate window that does stop the time.
    ASSERT_TRUE(Click(run, "PauseButton"));
    run.Seconds(0.1);
    EXPECT_TRUE(run.Active("LeavePopUp"));
    escape();
    EXPECT_FALSE(run.Active("LeavePopUp"));
    EXPECT_FALSE(run.Active("PausePopUp"));
    EXPECT_EQ(run.t.runtime.GetTime().TimeScale(), 1.0f);
    ASSERT_TRUE(run.RunUntil([&] { return Finished(run); }, 60));
    // After the finish, both the app pause and Escape are tried. Neither may open the pause pop-up
    // or stop the time the result pop-ups run in.
    run.t.runtime.SetPaused(true);
    run.t.runtime.SetPaused(false);
    escape();
    EXPECT_FALSE(run.Active("PausePopUp"));
    EXPECT_EQ(run.t.runtime.GetTime().TimeScale(), 1.0f);
}

// RESTART and GARAGE from the pause switch scenes with game time running again.
TEST(CareerMenus, RestartAndGarageFromThePauseLeaveWithTimeRunning) {
    for (const char* button : {"PauseRestartButton", "PauseGarageButton"}) {
        SCOPED_TRACE(button);
        CareerRun run({});
        ASSERT_TRUE(run.RunUntil([&] { return run.Started(); }, 10));
        int garage = 0;
        // The handler holds a reference to garage, which is made anew for each button, so every
        // case counts from zero.
        auto toGarage = SceneEvents::OnLoadGarage.Connect([&] { ++garage; });
        run.t.runtime.SetPaused(true);
        run.t.runtime.SetPaused(false);
        run.Seconds(0.1);
        ASSERT_TRUE(run.Active("PausePopUp"));
        EXPECT_EQ(run.t.runtime.GetTime().TimeScale(), 0.0f);
        // Read just before the click, so the rise by one belongs to this button alone.
        const int closings = Vordane::Scenes::SceneTransition::State(run.t.runtime).closings;
        ASSERT_TRUE(Click(run, button));
        // No frame runs between the click and this check: the click itself must set the time going
        // again, or the scene change would start with time at 0.
        EXPECT_EQ(run.t.runtime.GetTime().TimeScale(), 1.0f);
        EXPECT_EQ(garage, std::string(button) == "PauseGarageButton" ? 1 : 0);
        EXPECT_EQ(Vordane::Scenes::SceneTransition::State(run.t.runtime).closings, closings + 1);
        // Both ways out keep the stored mode.
        EXPECT_EQ(run.prefs->GetString(Vordane::CurrentSceneKey), "Levels");
    }
}

// Takes the same steps as the banner test but without scripted ads, so opening and closing the
// pop-up must not depend on a banner being there.
TEST(CareerMenus, WithoutAnAdServiceThePopUpsStillOpenAndClose) {
    CareerRun run({});
    ASSERT_TRUE(Click(run, "PauseButton"));
    run.Seconds(0.1);
    EXPECT_TRUE(run.Active("LeavePopUp"));
    ASSERT_TRUE(Click(run, "LeaveCancelButton"));
    run.Seconds(0.1);
    EXPECT_FALSE(run.Active("LeavePopUp"));
}

// Going on from the last level stores no index without a level: the garage opens its levels window.
TEST(CareerLevel, NextLevelOnTheLastLevelCompletesTheCareer) {
    const int last = int(Vordane::CareerLevels().size()) - 1;
    CareerOptions o;
    o.autopilot = true;
    o.levelId = last;
    CareerRun run(o);
    int garage = 0;
    auto toGarage = SceneEvents::OnLoadGarage.Connect([&] { ++garage; });
    ASSERT_TRUE(run.RunUntil([&] { return run.Active("RewardPopUp"); }, 150));
    ASSERT_TRUE(Click(run, "NoThanksButton"));
    run.Seconds(0.1);
    ASSERT_TRUE(Click(run, "NextLevelButton"));
    // The index after the last one has no level, and a stored id without a level falls back to
    // level 0. Keeping the last id avoids sending the player back to the start.
    EXPECT_EQ(run.prefs->GetInt(Vordane::LevelIdKey), last);
    EXPECT_TRUE(Vordane::Game::CareerReturn::Of(run.t.runtime).careerComplete);
    EXPECT_EQ(garage, 1);
}

TEST(CareerLevel, TheTurnIndicatorsBlinkTowardsTheCurrentCheckpoint) {
    CareerOptions o;
    o.levelId = 6; // the bay lies to the right of the first gate's way, then left
    CareerRun run(o);
    run.Seconds(0.2);
    auto* lights = run.Car().GetComponent<FlashLight>();
    ASSERT_NE(lights, nullptr);
    ASSERT_NE(lights->Target(), nullptr);
    // Compares addresses: the indicator must point at the chain's current checkpoint itself, not
    // merely at something in the same place.
    EXPECT_EQ(lights->Target(), &run.Chain().Current()->GetGameObject());
    const Vector3 car = run.CarTransform().Position(), target = lights->Target()->GetTransform().Position();
    // The sign of this product tells the side: a target 3 m to the car's right gives 3, one to its
    // left gives -3. Exactly straight ahead gives 0, which the check below takes as right.
    const float side = Vector3::Dot(target - car, run.CarTransform().Right());
    EXPECT_EQ(lights->BlinkingSide(), side < 0 ? -1 : 1);
}


} // namespace

// The bay to drive to breathes; a bay further down the chain is not drawn until it is current.
TEST(CareerBays, OnlyTheCurrentBayGlowsAndItPulses) {
    TestSupport::CareerOptions options;
    options.levelId = 8;
    TestSupport::CareerRun run(options, 0.5);
    Platform::GameObject* current = run.Chain().Current() ? &run.Chain().Current()->GetGameObject() : nullptr;
    ASSERT_NE(current, nullptr);
    auto* glow = current->GetComponent<Vordane::Game::BayGlow>();
    ASSERT_NE(glow, nullptr) << "level 8 starts at a bay";
    // Both start at the opposite end of the alpha range, so the first sample sets them. A glow
    // that does not change ends with a difference of 0 and fails.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 60; ++i) {
        run.Seconds(TestSupport::CityRun::Step);
        lo = std::min(lo, glow->Alpha());
        hi = std::max(hi, glow->Alpha());
    }
    EXPECT_GT(hi - lo, 0.4f);
    // Looks at the whole chain. Checkpoints without a glow are passed over, and a glow counts only
    // if its object and all its parents are active.
    int glowing = 0;
    for (Platform::Ref<CheckpointChecker>& c : run.Chain()._checkpoints)
        if (auto* g = c.Get() ? c.Get()->GetComponent<Vordane::Game::BayGlow>() : nullptr; g && g->GetGameObject().ActiveInHierarchy()) ++glowing;
    EXPECT_EQ(glowing, 1);
}

// The keys' hint says what Escape does where the player is: a pause in a level, the garage in free ride.
TEST(CareerKeysHint, EscapeReadsPauseInALevelAndGarageInFreeRide) {
    {
        TestSupport::CareerRun run(TestSupport::CareerOptions{}, 0.2);
        const std::string hint = run.Text("ControlsHint");
        EXPECT_NE(hint.find("ESC pause"), std::string::npos) << hint;
        // The absence is checked too, since a hint naming both actions would satisfy the line
        // before.
        EXPECT_EQ(hint.find("garage"), std::string::npos) << hint;
    }
    TestSupport::CityRun city(0, [](TestSupport::CityRun& run) { run.prefs->SetString(Vordane::CurrentSceneKey, "FreeMode"); }, 0.2);
    GameObject* go = city.t.runtime.Find("ControlsHint");
    ASSERT_NE(go, nullptr);
    const std::string hint(go->GetComponent<Ui::Label>()->Text());
    EXPECT_NE(hint.find("ESC garage"), std::string::npos) << hint;
}
