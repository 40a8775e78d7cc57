// The garage through its real scene, headless, with the store seeded as --pref does: browsing the
// roster, buying cars for dollars and coins, upgrade steps, and what a damaged store cannot break.
#include <gtest/gtest.h>

#include "GarageRun.h"
#include "Scripts/Menu/CarSelection/CarItems.h"
#include "Scripts/Menu/GarageDump.h"
#include "Scripts/Menu/CarSelection/Lock.h"
#include "Scripts/Menu/PlayButton.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/anim/Animator.h"
#include "Scripts/Menu/Camera/GarageCamera.h"
#include "platform/input/Gamepad.h"
#include "platform/ui/RectTransform.h"
#include <cmath>
#include "Scripts/Wallet/CurrencyEvents.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace Platform;
using TestSupport::GarageRun;
using Vordane::ComposeKey;

// Dereferences the composed key without a check, so it is meant for the small, valid car indices
// used in these tests.
std::string Key(std::string_view prefix, int index) { return *ComposeKey(prefix, index); }

bool LockShown(GarageRun& run) { return run.Find("LockOverlay")->GetComponent<Lock>()->IsShown(); }

TEST(Garage, AFreshInstallOwnsCarZeroAndBrowsingWrapsAtBothEndsSavingTheIndex) {
    // Without a seed function the scene is loaded once with the store as it is on a first start.
    GarageRun run;
    auto& cars = run.Cars();
    ASSERT_EQ(cars.CarCount(), 6);
    EXPECT_EQ(run.Int("BoughtCar0"), 1);
    // A car not owned has no key at all, and is not stored as 0, which is why later tests can use
    // HasKey as the sign of a purchase.
    for (int c = 1; c < 6; ++c) EXPECT_FALSE(run.prefs->HasKey(Key("BoughtCar", c))) << c;
    EXPECT_EQ(run.Int("CarIndex"), 0);
    EXPECT_EQ(run.Text("CarName"), "Hatchback");
    EXPECT_FALSE(LockShown(run));
    EXPECT_EQ(run.Text("PlayButton"), "PLAY");

    // Every model exists once; only the shown one is active.
    auto shownModels = [&] {
        int active = 0;
        // Adds one for each active model and skips an empty slot, so a missing model does not
        // crash here; the size of the list is checked separately.
        for (const auto& car : cars.Cars) active += car.Get() && car.Get()->GetGameObject().ActiveSelf();
        return active;
    };
    EXPECT_EQ(cars.Cars.size(), 6u);
    EXPECT_EQ(shownModels(), 1);

    // One step back from car 0 lands on car 5, and the step forward below returns to 0, which
    // covers the wrap in both directions.
    ASSERT_TRUE(run.Click("PrevCarButton"));
    EXPECT_EQ(cars.GetCarIndex(), 5);
    EXPECT_EQ(run.Int("CarIndex"), 5);
    EXPECT_TRUE(LockShown(run));
    // Car 5 is priced in coins, while car 2 further down is priced in dollars, so both ways of
    // writing a price are seen.
    EXPECT_EQ(run.Text("LockPrice"), "750 coins");
    EXPECT_EQ(run.Text("PlayButton"), "UNLOCK");
    ASSERT_TRUE(run.Click("NextCarButton"));
    EXPECT_EQ(cars.GetCarIndex(), 0);
    EXPECT_EQ(run.Int("CarIndex"), 0);
    ASSERT_TRUE(run.Click("NextCarButton"));
    ASSERT_TRUE(run.Click("NextCarButton"));
    run.Frame();
    EXPECT_EQ(run.Int("CarIndex"), 2);
    EXPECT_EQ(run.Text("CarName"), "Pickup");
    EXPECT_EQ(run.Text("LockPrice"), "$15,000");
    EXPECT_EQ(shownModels(), 1);
    EXPECT_TRUE(cars.ShownModel()->ActiveSelf());
    // Compared as exact text, so the order of the fields and the spacing of the dump are fixed by
    // this test as well.
    EXPECT_EQ(Vordane::Menu::DumpGarageJson(run.t.runtime),
              "{\"carIndex\": 2, \"name\": \"Pickup\", \"locked\": true, \"price\": 15000, \"currency\": \"dollars\", "
              "\"upgrades\": {\"Engine\": 0, \"Speed\": 0, \"Brake\": 0}}");
}

// The turntable's cars are the showroom's build: no body, wheel or driver in the physics world, each
// standing on its wheels.
TEST(Garage, EveryModelOnTheTurntableCarriesNoPhysicsOrDriver) {
    GarageRun run;
    const auto& cars = run.Cars();
    ASSERT_EQ(cars.Cars.size(), 6u);
    for (const auto& car : cars.Cars) {
        ASSERT_NE(car.Get(), nullptr);
        const GameObject& model = car.Get()->GetGameObject();
        SCOPED_TRACE(model.Name());
        // The search has to include inactive objects, as five of the six models are hidden and
        // would otherwise pass without having been looked at.
        EXPECT_EQ(model.GetComponentInChildren<RigidBody>(true), nullptr);
        EXPECT_EQ(model.GetComponentInChildren<WheelCollider>(true), nullptr);
        EXPECT_EQ(model.GetComponentInChildren<VehicleController2017>(true), nullptr);
        const auto* handles = model.GetComponent<Vordane::CarPartHandles>();
        ASSERT_NE(handles, nullptr);
        // The model's height must equal the rest height kept with its parts: with no physics on
        // the turntable, nothing else would settle it on its wheels.
        EXPECT_FLOAT_EQ(model.GetTransform().LocalPosition().y, handles->parts.restHeight);
    }
}

TEST(Garage, BuyingACarDebitsItsPriceOnceAndShowsItBought) {
    GarageRun run([](PrefsStore& p) {
        p.SetInt("Dollars", 20000);
        p.SetInt("CarIndex", 2);
    });
    EXPECT_TRUE(LockShown(run));
    ASSERT_TRUE(run.Click("PlayButton"));
    // On a car not bought the play button asks for confirmation first; the same button leads to
    // the race panel once the car is owned.
    EXPECT_TRUE(run.Shown("ConfirmPurchasePopUp"));
    EXPECT_EQ(run.Text("ConfirmPurchasePopUpText"), "Buy it for $15,000?");
    ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    run.Frame();
    EXPECT_FALSE(run.Shown("ConfirmPurchasePopUp"));
    EXPECT_EQ(run.Int("BoughtCar2"), 1);
    // 20000 less the price of 15000. A second debit could not be paid from the 5000 left, so the
    // balance is looked at again after the next tap.
    EXPECT_EQ(run.Int("Dollars"), 5000);
    EXPECT_EQ(run.Text("DollarsText"), "5,000");
    EXPECT_FALSE(LockShown(run));
    EXPECT_EQ(run.Text("PlayButton"), "PLAY");
    EXPECT_FALSE(run.Shown("PlayLock"));
    // The next tap plays: the race-type panel opens, nothing more is paid.
    ASSERT_TRUE(run.Click("PlayButton"));
    EXPECT_TRUE(run.Shown("TypeOfRaceWindow"));
    EXPECT_FALSE(run.Shown("PlayButton"));
    EXPECT_FALSE(run.Shown("Downbar"));
    EXPECT_EQ(run.Int("Dollars"), 5000);
    ASSERT_TRUE(run.Click("TypeOfRaceBackButton"));
    EXPECT_TRUE(run.Shown("PlayButton"));
    EXPECT_TRUE(run.Shown("Downbar"));
}

TEST(Garage, TooLittleMoneyOpensThePromptAndChangesNothingAndAVipCarTakesCoinsOnly) {
    struct Case {
        const char* name;
        int car, dollars, coins;
        bool bought;
        int dollarsAfter, coinsAfter;
    };
    // The rows sit on the edges of the two prices: 14999 fails and 15000 succeeds for the dollar
    // car, 749 coins fail for the other. A large amount of the wrong currency is present in three
    // rows and must stay untouched.
    const Case cases[] = {
        {"dollar car, too few dollars", 2, 14999, 100000, false, 14999, 100000},
        {"dollar car, exactly its price", 2, 15000, 0, true, 0, 0},
        {"vip car, dollars but too few coins", 5, 1000000, 749, false, 1000000, 749},
        {"vip car, enough coins", 5, 1000000, 1000, true, 1000000, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GarageRun run([&](PrefsStore& p) {
            p.SetInt("Dollars", c.dollars);
            p.SetInt("Coins", c.coins);
            p.SetInt("CarIndex", c.car);
        });
        run.BuyShownCar();
        // A refused purchase must leave no key behind, not even one holding 0.
        EXPECT_EQ(run.prefs->HasKey(Key("BoughtCar", c.car)), c.bought);
        EXPECT_EQ(run.Int("Dollars"), c.dollarsAfter);
        EXPECT_EQ(run.Int("Coins"), c.coinsAfter);
        EXPECT_EQ(run.Shown("NotEnoughMoneyPopup"), !c.bought);
        EXPECT_EQ(LockShown(run), !c.bought);
    }
}

TEST(Garage, AWatchedVideoInThePromptGivesTheCarAndAnUnwatchedOneDoesNot) {
    for (const auto outcome : {Ads::AdOutcome::CloseEarly, Ads::AdOutcome::Complete}) {
        const bool watched = outcome == Ads::AdOutcome::Complete;
        SCOPED_TRACE(watched ? "watched" : "closed early");
        // Ten dollars are far too few for car 3, so the attempt to buy it is sure to open the
        // prompt that offers the video.
        GarageRun run([](PrefsStore& p) {
            p.SetInt("Dollars", 10);
            p.SetInt("CarIndex", 3);
        });
        run.BuyShownCar();
        ASSERT_TRUE(run.Shown("NotEnoughMoneyPopup"));
        run.ads->Script(Ads::AdFormat::Rewarded, outcome);
        run.ads->Rewarded().Load();
        // Gives the ad time to load before the button asks for it.
        run.Seconds(0.5);
        ASSERT_TRUE(run.Click("WatchAdForCarButton"));
        run.Seconds(1.0);
        // The close button is clicked just if it is present, so the same steps serve both
        // outcomes.
        if (run.Find("AdCloseButton")) run.Click("AdCloseButton");
        run.Seconds(0.5);
        EXPECT_EQ(run.prefs->HasKey("BoughtCar3"), watched);
        // The balance stays at 10 either way: the video pays for the car itself, it does not add
        // dollars that are then spent.
        EXPECT_EQ(run.Int("Dollars"), 10);
        EXPECT_EQ(LockShown(run), !watched);
    }
}

TEST(Garage, AConfirmedUpgradeStepRaisesItsLevelAndDebitsOnceAndADeficitChangesNothing) {
    // 450 is chosen to pay for two steps and not the third: 100 and 300 leave 50, and the next
    // step costs 500.
    GarageRun run([](PrefsStore& p) { p.SetInt("Dollars", 450); });
    ASSERT_TRUE(run.Click("UpgradeMenuButton"));
    ASSERT_TRUE(run.Shown("UpgradeWindow"));
    EXPECT_FALSE(run.Shown("MainScreen"));
    for (const char* q : {"Engine", "Speed", "Brake"}) {
        EXPECT_EQ(run.Text(std::string(q) + "Level"), "0") << q;
        EXPECT_EQ(run.Text(std::string(q) + "Upgrade"), "$100") << q;
    }
    ASSERT_TRUE(run.Click("SpeedUpgrade"));
    EXPECT_EQ(run.Text("ConfirmPurchasePopUpText"), "Buy it for $100?");
    ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    EXPECT_EQ(run.Int("Speed0"), 1);
    // The other qualities keep their missing keys, so the confirmation was applied to the quality
    // that was clicked.
    EXPECT_FALSE(run.prefs->HasKey("Engine0"));
    EXPECT_EQ(run.Int("Dollars"), 350);
    EXPECT_EQ(run.Text("SpeedLevel"), "1");
    EXPECT_EQ(run.Text("SpeedUpgrade"), "$300");
    EXPECT_EQ(run.Text("EngineUpgrade"), "$100");

    // 350 dollars buy the 300 step; the 500 step after it is short.
    ASSERT_TRUE(run.Click("SpeedUpgrade"));
    ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    EXPECT_EQ(run.Int("Speed0"), 2);
    EXPECT_EQ(run.Int("Dollars"), 50);
    ASSERT_TRUE(run.Click("SpeedUpgrade"));
    ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    // The confirmation was accepted but the money is short, so neither the level nor the balance
    // may move.
    EXPECT_EQ(run.Int("Speed0"), 2);
    EXPECT_EQ(run.Int("Dollars"), 50);
    EXPECT_EQ(run.Text("SpeedLevel"), "2");
    EXPECT_EQ(run.Text("SpeedUpgrade"), "$500");
    EXPECT_FALSE(run.Shown("ConfirmPurchasePopUp"));
    EXPECT_TRUE(run.Shown("UnableToUpgradePopup"));
    // Its offer: dollars for a watched video (500 until a free-reward pop-up names its amount).
    run.ads->Script(Ads::AdFormat::Rewarded, Ads::AdOutcome::Complete);
    run.ads->Rewarded().Load();
    run.Seconds(0.5);
    ASSERT_TRUE(run.Click("UnableToUpgradeAdButton"));
    run.Seconds(1.5);
    // 50 and the reward of 500 make 550. That would now cover the refused step, yet the level
    // stays at 2: the player has to ask for it again.
    EXPECT_EQ(run.Int("Dollars"), 550);
    EXPECT_FALSE(run.Shown("UnableToUpgradePopup"));
    EXPECT_EQ(run.Int("Speed0"), 2);
    // Takes the reward away again, leaving 50 for the sums that follow.
    Vordane::Menu::CurrencyEvents::SendDollarsRemoved(500);

    // A cancelled step names the quality but pays nothing; a later dollar success elsewhere is not
    // taken for it.
    ASSERT_TRUE(run.Click("EngineUpgrade"));
    ASSERT_TRUE(run.Click("CancelPurchaseButton"));
    // The name of the quality is stored when the step is asked for and survives the cancel, so its
    // presence alone must not count as a pending purchase.
    EXPECT_EQ(run.prefs->GetString("CurrentUpgrade"), "Engine");
    Vordane::Menu::CurrencyEvents::SendDollarsAdded(1000);
    Vordane::Menu::CurrencyEvents::SendDollarsRemoved(10);
    // 50 plus 1000 less 10 gives the 1040 below. The removal of 10 is a successful debit, and it
    // must not complete the cancelled engine step.
    EXPECT_FALSE(run.prefs->HasKey("Engine0"));
    EXPECT_EQ(run.Int("Dollars"), 1040);

    ASSERT_TRUE(run.Click("UpgradeBackButton"));
    EXPECT_TRUE(run.Shown("MainScreen"));
    EXPECT_FALSE(run.Shown("UpgradeWindow"));
}

TEST(Garage, EachCarShowsItsOwnLevelsTheTopLevelSellsNothingAndABadStoredLevelIsClamped) {
    // Car 0 starts one step below the top and car 2 has a middle level, the top level and one
    // beyond it, so the window meets each kind of level in a single run.
    GarageRun run([](PrefsStore& p) {
        p.SetInt("Dollars", 100000);
        p.SetInt("BoughtCar2", 1);
        p.SetInt("Engine2", 3);
        p.SetInt("Speed2", 9);
        p.SetInt("Brake2", 42);
        p.SetInt("Engine0", 8);
    });
    ASSERT_TRUE(run.Click("UpgradeMenuButton"));
    EXPECT_EQ(run.Text("EngineLevel"), "8");
    EXPECT_EQ(run.Text("EngineUpgrade"), "$5,000");
    ASSERT_TRUE(run.Click("EngineUpgrade"));
    ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    EXPECT_EQ(run.Int("Engine0"), 9);
    EXPECT_EQ(run.Text("EngineUpgrade"), "MAX");
    // 100000 less the last step's 5000. The same figure is expected at the end, which shows that
    // the clicks on "MAX" and the switch of car cost nothing.
    EXPECT_EQ(run.Int("Dollars"), 95000);
    ASSERT_TRUE(run.Click("EngineUpgrade")); // nothing left to buy
    EXPECT_FALSE(run.Shown("ConfirmPurchasePopUp"));
    ASSERT_TRUE(run.Click("UpgradeBackButton"));

    // Jumps straight to car 2. The window is opened again afterwards and must read the levels of
    // the car now shown, not those of car 0.
    run.Cars().ChangeCarIndexTo(2);
    ASSERT_TRUE(run.Click("UpgradeMenuButton"));
    EXPECT_EQ(run.Text("EngineLevel"), "3");
    EXPECT_EQ(run.Text("SpeedLevel"), "9");
    EXPECT_EQ(run.Text("BrakeLevel"), "9");
    EXPECT_EQ(run.Text("BrakeUpgrade"), "MAX");
    EXPECT_EQ(run.Logged(LogLevel::Warning, "stored upgrade level 42 under \"Brake2\""), 1);
    EXPECT_EQ(run.Int("Brake2"), 42); // read as 9, never rewritten unless a step is bought
    EXPECT_EQ(run.Int("Dollars"), 95000);
}

TEST(Garage, ABadSavedCarIndexOrJumpShowsCarZeroOrIsIgnoredWithAWarning) {
    // 6 is the first index past the roster's end, 17 lies well beyond it and -1 is below its
    // start.
    for (int saved : {6, 17, -1}) {
        SCOPED_TRACE(saved);
        GarageRun run([&](PrefsStore& p) { p.SetInt("CarIndex", saved); });
        EXPECT_EQ(run.Cars().GetCarIndex(), 0);
        // The bad index is also replaced in the store, so it is not met again at the next start.
        EXPECT_EQ(run.Int("CarIndex"), 0);
        EXPECT_EQ(run.Logged(LogLevel::Warning, "saved car index " + std::to_string(saved)), 1);
        // A jump to a car that does not exist and an unlock of a negative index are both refused
        // with a warning, and the shown car stays as it was.
        run.Cars().ChangeCarIndexTo(9);
        run.Cars().UnlockCar(-3, true);
        EXPECT_EQ(run.Cars().GetCarIndex(), 0);
        EXPECT_EQ(run.Logged(LogLevel::Warning, "no car 9 to show"), 1);
        EXPECT_EQ(run.Logged(LogLevel::Warning, "no car -3 to unlock"), 1);
        // Bad saved data is something the garage recovers from, so it may log warnings but no
        // errors.
        EXPECT_EQ(run.log.Count(LogLevel::Error), 0);
    }
}

TEST(Garage, TheTuningBarIsGreyedForACarNotBoughtAndTheCameraGlidesToEachScreen) {
    GarageRun run;
    auto* mount = run.Find("CameraMount")->GetComponent<Animator>();
    EXPECT_EQ(mount->CurrentStateName(), "Main");
    ASSERT_TRUE(run.Click("UpgradeMenuButton"));
    run.Frame();
    EXPECT_EQ(mount->CurrentStateName(), "Upgrade");
    ASSERT_TRUE(run.Click("UpgradeBackButton"));
    run.Frame();
    EXPECT_EQ(mount->CurrentStateName(), "Main");
    // Car 0 is owned, so this click opens the race panel and moves the camera instead of asking
    // for a purchase.
    ASSERT_TRUE(run.Click("PlayButton"));
    run.Frame();
    EXPECT_EQ(mount->CurrentStateName(), "Race");
    EXPECT_FALSE(run.Shown("UpgradeMenuButton"));
    ASSERT_TRUE(run.Click("TypeOfRaceBackButton"));
    run.Frame();
    EXPECT_EQ(mount->CurrentStateName(), "Main");

    ASSERT_TRUE(run.Click("NextCarButton"));
    // Click reports false for a button that does not accept it, which is how the test sees that
    // tuning is closed for a car not bought.
    EXPECT_FALSE(run.Click("UpgradeMenuButton"));
    EXPECT_FALSE(run.Click("CustomizeButton"));
    ASSERT_TRUE(run.Click("PrevCarButton"));
    // Back on the owned car the same button must work again, so the greying follows the shown car
    // and is not left behind.
    EXPECT_TRUE(run.Click("CustomizeButton"));
    run.Frame();
    EXPECT_EQ(mount->CurrentStateName(), "Customize");
}

} // namespace

namespace {

using namespace Platform;
using TestSupport::GarageRun;

float Yaw(GarageRun& run) { return run.Find("CameraOrbit")->GetComponent<Vordane::Menu::OrbitRig>()->yaw; }

Vector2 CentreOf(GarageRun& run, const char* name) {
    Vector2 corners[4];
    Ui::RectTransform::Of(*run.Find(name))->GetScreenCorners(corners);
    // The average of two diagonally opposite corners, which holds whatever the button's size or
    // anchor.
    return (corners[0] + corners[2]) * 0.5f;
}

// Drags the first touch from `at` by `step` pixels a frame for `frames` frames, then holds it still
// for `still` frames; returns the yaw change while moving and while still.
std::pair<float, float> Drag(GarageRun& run, Vector2 at, Vector2 step, int frames, int still) {
    run.input.NewFrame();
    run.input.TouchDown(0, at);
    run.t.Frame(GarageRun::Step);
    // Measured after the press has had a frame of its own, so a jump caused by touching down would
    // not be counted as part of the drag.
    const float before = Yaw(run);
    for (int i = 0; i < frames; ++i) {
        at = at + step;
        run.input.NewFrame();
        run.input.TouchMove(0, at);
        run.t.Frame(GarageRun::Step);
    }
    const float moved = Yaw(run) - before;
    for (int i = 0; i < still; ++i) run.Frame();
    // Subtracts the movement already measured, leaving just the drift while the finger rested.
    const float held = Yaw(run) - before - moved;
    run.input.NewFrame();
    run.input.TouchUp(0, at);
    run.t.Frame(GarageRun::Step);
    // One more frame after the release lets the touch end completely before a following drag
    // begins.
    run.Frame();
    return {moved, held};
}

TEST(GarageCamera, ADragOffTheControlsOrbitsTheCarADragFromAControlDoesNotAndAStillFingerStops) {
    GarageRun run;
    run.Seconds(0.5);
    const Vector2 centre{float(run.t.runtime.ScreenWidth()) * 0.5f, float(run.t.runtime.ScreenHeight()) * 0.5f};
    // Five frames of 40 pixels move the finger 200 pixels to the right. The start in the middle of
    // the screen has to be clear of controls, or the drag would be taken for one of theirs.
    const auto [moved, held] = Drag(run, centre, {40, 0}, 5, 4);
    EXPECT_GT(std::fabs(moved), 5.0f) << "the camera went round the car";
    EXPECT_NEAR(held, 0.0f, 1e-3f) << "a finger held still stops the camera";

    // Starts on the play button and moves off it to the left, so where the finger goes later makes
    // no difference; what counts is where it came down. With no still frames the second result has
    // no use here.
    const auto [fromButton, _] = Drag(run, CentreOf(run, "PlayButton"), {-40, 0}, 5, 0);
    EXPECT_NEAR(fromButton, 0.0f, 1e-3f) << "a drag that starts on a control never orbits";

    // The pad's right stick turns it as well.
    const float before = Yaw(run);
    run.input.GetGamepad().SetAxis(GamepadAxis::RightX, 1.0f);
    run.Seconds(0.5);
    // The stick is centred again before the yaw is read. The check takes the absolute change, so
    // the direction of turning is left open.
    run.input.GetGamepad().SetAxis(GamepadAxis::RightX, 0.0f);
    EXPECT_GT(std::fabs(Yaw(run) - before), 5.0f);
}

} // namespace

namespace {

TEST(GarageTiles, ATileOfABoughtCarShowsItATileOfACarNotBoughtDoesNothingAndTheHighlightFollowsTheCar) {
    TestSupport::GarageRun run([](Platform::PrefsStore& p) {
        // Car 3 is the one bought car besides the car owned from the start, so tile 2 stands for a
        // car not bought and tile 3 for one that is.
        p.SetInt("BoughtCar3", 1);
        p.SetInt("CarIndex", 0);
    });
    auto* row = run.Find("CarTiles")->GetComponent<Vordane::Menu::CarItems>();
    EXPECT_EQ(row->SelectedId(), 0) << "the shown car's tile, whatever tile spoke at creation";
    // The tile accepts the click even though its car is not bought, so the two checks after it are
    // what show that nothing happened.
    ASSERT_TRUE(run.Click("CarTile2"));
    EXPECT_EQ(run.Cars().GetCarIndex(), 0);
    EXPECT_EQ(row->SelectedId(), 0);
    ASSERT_TRUE(run.Click("CarTile3"));
    EXPECT_EQ(run.Cars().GetCarIndex(), 3);
    EXPECT_EQ(run.Int("CarIndex"), 3);
    EXPECT_EQ(row->SelectedId(), 3);
    ASSERT_TRUE(run.Click("NextCarButton"));
    // The arrow moves on to car 4, which is not bought and could not be reached by its tile. The
    // highlight goes there all the same, as it follows the shown car and not the clicks on the
    // row.
    EXPECT_EQ(row->SelectedId(), 4);
}

} // namespace
