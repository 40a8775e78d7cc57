// The game's road through its scenes, headless from the boot scene: the bar, the one switch to the
// garage, each play button's mode in the city and the way back, requests that come together, and an
// interstitial holding a switch until it closes.
#include <gtest/gtest.h>

#include <functional>

#include "Saves/SaveKeys.h"
#include "Career/ParkingManager.h"
#include "Scripts/Career/ActiveLevel.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Scripts/Game/ModeSetter.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "ShellRun.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace Platform;
using TestSupport::ShellRun;

TEST(SceneFlow, TheBootFillsItsBarForTwoSecondsThenOneSwitchOpensTheGarage) {
    ShellRun run;
    ASSERT_EQ(run.SceneName(), "GameInitializer");
    auto* bar = run.Find("ProgressBar")->GetComponent<Ui::Image>();
    run.Seconds(1.0);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
    EXPECT_EQ(run.Switches().closings, 0);
    run.Seconds(1.05);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f); // exactly full, however far the last frame overshot
    EXPECT_EQ(run.Switches().closings, 1);

    ASSERT_TRUE(run.RunUntilScene("Garage"));
    EXPECT_EQ(run.Switches().closings, 1);
    EXPECT_EQ(run.Switches().interstitialAttempts, 1);
    EXPECT_EQ(run.Switches().activations, 1);
    // Reached through a switch, the garage opened its shutter.
    auto* animator = run.Find("SceneTransition")->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Opened");
    EXPECT_FALSE(run.Switches().s_shouldPlayOpeningAnimation);
}

TEST(SceneFlow, TheFirstSceneOfALaunchPlaysNoOpening) {
    ShellRun run;
    run.Seconds(0.5);
    auto* animator = run.Find("SceneTransition")->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Opened");
    EXPECT_FALSE(animator->IsTriggerSet("SceneOpening"));
}

TEST(SceneFlow, EachPlayButtonLoadsTheCityInItsModeBehindTheLoadingScreenAndTheGarageButtonReturns) {
    struct Case {
        const char* button;
        const char* then; // a second button, or null
        const char* savedMode;
        int group;
        const char* loadingText;
    };
    const Case cases[] = {
        {"CareerButton", "LevelButton1", "Levels", 0, "Loading Level"}, // the levels window, then level 1
        {"FreeRideButton", nullptr, "City", 1, "Loading City"},
        {"OnlineButton", nullptr, "Online", 2, "Loading "},
    };
    ShellRun run;
    ASSERT_TRUE(run.RunUntilScene("Garage"));
    int switches = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(run.Click("PlayButton")); // car 0 is bought: play opens the race-type panel
        ASSERT_TRUE(run.Click(c.button));
        if (c.then) {
            ASSERT_TRUE(run.Click(c.then));
        }
        ++switches;
        EXPECT_EQ(run.prefs->GetString(Vordane::CurrentSceneKey), c.savedMode);
        run.Seconds(1.0); // the shutter has closed; the loading screen shows the mode text
        GameObject* loading = run.Find("LoadingScreen");
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(run.Find("LoadingText")->GetComponent<Ui::Label>()->Text(), c.loadingText);
        run.Seconds(2.0);
        EXPECT_EQ(run.SceneName(), "Garage"); // the bar takes at least 4 s, however fast the load

        ASSERT_TRUE(run.RunUntilScene("City"));
        auto* modes = run.t.runtime.FindFirst<Vordane::Game::ModeSetter>();
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->ChosenGroup(), c.group);
        const char* groups[] = {"LevelsMode", "FreeRideMode", "OnlineMode"};
        for (int g = 0; g < 3; ++g) EXPECT_EQ(run.Find(groups[g]) != nullptr, g == c.group) << groups[g];

        ASSERT_TRUE(run.Click("GarageButton"));
        ++switches;
        ASSERT_TRUE(run.RunUntilScene("Garage"));
        EXPECT_EQ(run.prefs->GetString(Vordane::CurrentSceneKey), c.savedMode); // the garage keeps the mode
    }
    EXPECT_EQ(run.Switches().closings, switches);
    EXPECT_EQ(run.Switches().activations, switches);
    EXPECT_EQ(run.ads->BannerCount(), 1u) << "each scene's banner view goes with its scene";
}

TEST(SceneFlow, TwoRequestsInOneFrameLoadTheSecondWithOneClosing) {
    ShellRun run;
    ASSERT_TRUE(run.RunUntilScene("Garage"));
    auto* loader = run.t.runtime.FindFirst<Vordane::Scenes::SceneLoader>();
    loader->LoadLevels();
    loader->LoadGameInitializer();
    EXPECT_EQ(run.Switches().closings, 2);
    ASSERT_TRUE(run.RunUntilScene("GameInitializer"));
    EXPECT_EQ(run.Switches().closings, 2);
    EXPECT_EQ(run.Switches().activations, 2);
}

TEST(SceneFlow, AnInterstitialHoldsTheSwitchUntilItEndsAndAnAllowSignalWithNothingPendingChangesNothing) {
    ShellRun run;
    ASSERT_TRUE(run.RunUntilScene("Garage"));
    SceneEvents::SendAllowSceneActivation(); // nothing waits: no effect
    EXPECT_EQ(run.Switches().activations, 1);

    run.ads->Script(Ads::AdFormat::Interstitial, Ads::AdOutcome::Ready);
    run.ads->Interstitial().Load();
    run.Seconds(0.5);
    ASSERT_TRUE(run.Click("PlayButton"));
    ASSERT_TRUE(run.Click("FreeRideButton"));
    run.Seconds(1.0);
    ASSERT_TRUE(run.ads->Interstitial().IsShowing());
    EXPECT_EQ(run.Switches().interstitialAttempts, 2);
    EXPECT_EQ(run.Switches().activations, 1); // held: the load starts when the ad is over
    EXPECT_EQ(run.Find("LoadingScreen"), nullptr);
    ASSERT_TRUE(run.Click("AdCloseButton"));
    ASSERT_TRUE(run.RunUntilScene("City"));
    EXPECT_EQ(run.Switches().activations, 2);
}

} // namespace

namespace {

// NEXT LEVEL pressed again and again while the shutter closes and the next level loads: one press,
// one level on and one switch.
TEST(SceneFlow, NextLevelPressedDuringTheShutterAdvancesOnceAndLoadsOnce) {
    ShellRun run;
    ASSERT_TRUE(run.RunUntilScene("Garage"));
    ASSERT_TRUE(run.Click("PlayButton"));
    ASSERT_TRUE(run.Click("CareerButton"));
    ASSERT_TRUE(run.Click("LevelButton1"));
    ASSERT_TRUE(run.RunUntilScene("City"));
    const auto setup = [&] { return run.Find("LevelsSetup")->GetComponent<Vordane::Game::LevelsSetup>(); };
    const auto judge = [&] { return setup()->ActiveLevel() ? setup()->ActiveLevel()->Judge() : nullptr; };
    for (int i = 0; i < 200 && !(judge() && judge()->LevelStarted()); ++i) run.Frame();
    ASSERT_TRUE(judge() && judge()->LevelStarted());
    judge()->CrossedFinish();
    for (int i = 0; i < 100 && !run.Click("NoThanksButton"); ++i) run.Frame();
    run.Seconds(0.2);
    const int closings = run.Switches().closings, activations = run.Switches().activations;
    ASSERT_TRUE(run.Click("NextLevelButton"));
    // Pressed on every frame the button can still be pressed, until the next city has opened.
    int presses = 1;
    for (int i = 0; i < 400 && (run.Switches().activations == activations || run.Switches().s_isSwitching); ++i) {
        run.Frame();
        presses += run.Click("NextLevelButton");
    }
    ASSERT_TRUE(run.RunUntilScene("City"));
    EXPECT_GT(presses, 2);
    EXPECT_EQ(run.Switches().closings, closings + 1);
    EXPECT_EQ(run.prefs->GetInt(Vordane::LevelIdKey), 1);
    ASSERT_NE(setup()->ActiveLevel(), nullptr);
    EXPECT_EQ(Vordane::Game::ActiveLevel::Of(run.t.runtime).index, 1);
}

TEST(SceneFlow, InTheCityTheKeysDriveAndEscapeReturnsToTheGarage) {
    ShellRun run(ShellRun::ScriptedAds(), "City");
    run.Seconds(1.0);
    // Arrows and Return are the car's: no menu focus, no click on the garage button.
    for (Key key : {Key::Up, Key::Left, Key::Return}) run.Press(key, 0.3);
    run.Seconds(1.0);
    EXPECT_EQ(run.Switches().closings, 0);
    run.Press(Key::Escape);
    ASSERT_TRUE(run.RunUntilScene("Garage"));
    EXPECT_EQ(run.Switches().closings, 1);
}

} // namespace

namespace {

// Keys and pad work the garage's buttons, never the ad banner above them; the ad card's Close takes
// them while the card is up.
TEST(SceneFlow, MenuKeysFocusTheGarageNotTheBannerAndCloseTheAdCard) {
    Ads::AdsSettings simulated;
    simulated.firstInterstitialDelaySeconds = 0.0;
    simulated.interstitialIntervalSeconds = 0.0;
    ShellRun run(simulated);
    ASSERT_TRUE(run.RunUntilScene("Garage"));
    run.Seconds(2.0); // the banner has loaded and shows
    ASSERT_NE(run.Find("AdBanner"), nullptr);
    run.Press(Key::Down);
    const Ui::Selectable* focused = run.ui->Navigator().Focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetGameObject().Name(), "PlayButton");
    run.Press(Key::Return); // the race-type window takes the focus: career, free ride, online in a row
    run.Press(Key::Right);
    focused = run.ui->Navigator().Focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetGameObject().Name(), "FreeRideButton");

    run.Press(Key::Return);
    run.Seconds(1.0); // closed; an interstitial is up
    ASSERT_TRUE(run.ads->Interstitial().IsShowing());
    run.Press(Key::Escape);
    EXPECT_FALSE(run.ads->Interstitial().IsShowing());
    ASSERT_TRUE(run.RunUntilScene("City"));
}

} // namespace

namespace {

// A press whose down and up land in one frame, as a quick tap does on a loaded machine, presses once:
// Return on the race-type window's focused CAREER the frame after the window opened, and a mouse click
// on it, at a normal and at a long frame.
TEST(SceneFlow, AKeyOrClickDownAndUpInOneFrameStillPressesCareer) {
    for (bool mouse : {false, true})
        for (double dt : {ShellRun::Step, 0.3}) {
            ShellRun run(ShellRun::ScriptedAds());
            ASSERT_TRUE(run.RunUntilScene("Garage"));
            const auto tap = [&](const std::function<void()>& events) {
                run.input.NewFrame();
                events();
                run.t.Frame(dt);
            };
            run.Press(Key::Down); // shows the ring on PLAY
            ASSERT_NE(run.ui->Navigator().Focused(), nullptr);
            tap([&] { run.input.KeyDown(Key::Return), run.input.KeyUp(Key::Return); });
            ASSERT_TRUE(run.Find("CareerButton") && run.Find("CareerButton")->ActiveInHierarchy()) << dt;
            if (mouse) {
                run.Frame(); // laid out: a pointer can find it
                const auto* box = Ui::RectTransform::Of(*run.Find("CareerButton"));
                const Vector2 at = box->ScreenRect().Center();
                tap([&] {
                    run.input.MouseMove(at);
                    run.input.MouseButton(0, true);
                    run.input.MouseButton(0, false);
                });
            } else {
                tap([&] { run.input.KeyDown(Key::Return), run.input.KeyUp(Key::Return); });
            }
            run.Frame();
            const GameObject* levels = run.Find("LevelsWindow");
            EXPECT_TRUE(levels && levels->ActiveSelf()) << (mouse ? "click" : "Return") << " at a frame of " << dt << " s";
        }
}

} // namespace
