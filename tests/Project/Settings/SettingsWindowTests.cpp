// The settings window, through the real garage and a career level: it opens and closes from both,
// each choice is saved, applied and back after a restart, and a bad saved value falls back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Project/Career/CareerRun.h"
#include "Project/Shell/ShellRun.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Online/OnlineSystem.h"
#include "Content/Style/Style.h"
#include "Scripts/Services.h"
#include "Scripts/Settings/PlayerSettings.h"
#include "Scripts/Settings/SettingsWindow.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "Vehicle/PlayerCar.h"
#include "support/TempFolder.h"

namespace {

using namespace TestSupport;
using namespace Platform;
namespace Settings = Vordane::Settings;

// Works the settings window by touch, click and key, and checks a choice where it shows, where it
// is saved and where it takes effect: the mixer, the on-screen controls or the traffic. The small
// helpers read the applied state, such as decibels and button colours. The restart test uses two
// runs on one folder, and the first must end before the second opens the store. The table test
// needs no window and reads the settings straight from an in-memory store, while the last test
// goes through a paused level, where a new layout waits for the restart.
float MasterDecibels(const Runtime& runtime) { return AudioSystem::Of(runtime)->Master().VolumeDecibels(); }
float GroupDecibels(const Runtime& runtime, const char* group) { return AudioSystem::Of(runtime)->Group(group).VolumeDecibels(); }

// The choice the window marks as chosen in a row.
bool Marked(const ShellRun& run, const std::string& button) {
    // The choice is told by the button's face colour alone. A missing button, or one without an
    // image, counts as not marked.
    const GameObject* go = run.Find(button);
    const auto* face = go ? go->GetComponent<Ui::Image>() : nullptr;
    return face && face->color == Vordane::Style::Hero;
}

// The result is dereferenced unchecked, so the scene must already contain the window.
Settings::SettingsWindow& Window(const Runtime& runtime) { return *runtime.FindFirst<Settings::SettingsWindow>(); }

// A finger from the slider's middle to `to` (0..1 along it), held for a few frames, then let go.
// Checks on the way that the mix follows the finger before anything is saved or heard.
void DragVolume(ShellRun& run, float to) {
    Vector2 corners[4];
    Ui::RectTransform::Of(*run.Find("MasterVolumeSlider"))->GetScreenCorners(corners);
    // Corners 0 and 2 are diagonal, which gives both the width and the middle height. With x from
    // 100 to 300, t = 0.3 lands at x = 160.
    const auto at = [&](float t) { return Vector2(corners[0].x + (corners[2].x - corners[0].x) * t, (corners[0].y + corners[2].y) * 0.5f); };
    // The default of -1 lies outside the volume range, so a key that was absent before the drag
    // must still be absent while the finger is down.
    const int saved = run.prefs->GetInt(Vordane::SoundVolumeKey, -1);
    // Each step opens an input frame, feeds one touch change and then runs a game frame, so the
    // slider sees press, moves and release one after another.
    run.input.NewFrame();
    run.input.TouchDown(0, at(0.5f));
    run.t.Frame(ShellRun::Step);
    for (int i = 1; i <= 4; ++i) {
        run.input.NewFrame();
        // Four equal moves: for a target of 0.3 the finger passes 0.45, 0.40 and 0.35 before
        // reaching 0.30.
        run.input.TouchMove(0, at(0.5f + (to - 0.5f) * float(i) / 4.0f));
        run.t.Frame(ShellRun::Step);
    }
    // Holds only for targets clearly below full volume; a drag to the far end would leave the mix
    // near 0 dB and fail here.
    EXPECT_LT(MasterDecibels(run.t.runtime), -1.0f) << "the mix follows the held slider";
    EXPECT_EQ(run.prefs->GetInt(Vordane::SoundVolumeKey, -1), saved) << "nothing saved while held";
    EXPECT_FALSE(Window(run.t.runtime).clicks[0].Get()->IsPlaying());
    run.input.NewFrame();
    run.input.TouchUp(0, at(to));
    run.t.Frame(ShellRun::Step);
    // A further frame runs after the release before the click sound is checked.
    run.Frame();
    EXPECT_TRUE(Window(run.t.runtime).clicks[0].Get()->IsPlaying()) << "a click at the new level on release";
}

TEST(SettingsWindow, GarageChoicesAreSavedAppliedAndBackAfterARestartInTheCity) {
    TempFolder folder("vordane-settings");
    int volume = 0;
    {
        // This run lives in its own scope, so its store is closed before the second run opens the
        // same folder.
        ShellRun run(PrefsStore::Open(folder.dir), "Garage");
        run.Seconds(0.5);
        ASSERT_TRUE(run.Click("SettingsButton"));
        run.Frame();
        ASSERT_TRUE(run.Find("SettingsWindow") && run.Find("SettingsWindow")->ActiveInHierarchy());
        // The folder is new, so these are the defaults: full volume, keyboard and normal traffic.
        EXPECT_EQ(run.Find("MasterVolumeText")->GetComponent<Ui::Label>()->Text(), "100 %");
        EXPECT_TRUE(Marked(run, "ControlsKeyboardButton"));
        EXPECT_TRUE(Marked(run, "TrafficNormalButton"));

        DragVolume(run, 0.3f);
        volume = run.prefs->GetInt(Vordane::SoundVolumeKey, -1);
        // The value comes from a screen position, so anything within 6 of 30 is accepted. The
        // number really saved is kept in `volume`, and the checks after the restart compare with
        // that.
        EXPECT_NEAR(volume, 30, 6);
        EXPECT_EQ(run.Find("MasterVolumeText")->GetComponent<Ui::Label>()->Text(), std::to_string(volume) + " %");
        EXPECT_NEAR(MasterDecibels(run.t.runtime), Settings::VolumeDecibels(volume), 0.01f);

        // The engine's and the effects' shares, as a key or the pad steps them.
        run.Find("EngineVolumeSlider")->GetComponent<Ui::Slider>()->SetValue(50.0f);
        // SetValue involves no finger, so there is no release to wait for: the next frame already
        // has both values saved and the click playing.
        run.Find("EffectsVolumeSlider")->GetComponent<Ui::Slider>()->SetValue(0.0f);
        run.Frame();
        EXPECT_TRUE(Window(run.t.runtime).clicks[1].Get()->IsPlaying());
        EXPECT_EQ(run.prefs->GetInt(Vordane::EngineVolumeKey, -1), 50);
        EXPECT_EQ(run.prefs->GetInt(Vordane::EffectsVolumeKey, -1), 0);
        EXPECT_NEAR(MasterDecibels(run.t.runtime), Settings::VolumeDecibels(volume), 0.01f) << "the others stay";

        ASSERT_TRUE(run.Click("ControlsWheelButton"));
        ASSERT_TRUE(run.Click("TrafficBusyButton"));
        run.Frame();
        EXPECT_TRUE(Marked(run, "ControlsWheelButton"));
        // A row has one mark, which must leave the old choice when a new one is clicked.
        EXPECT_FALSE(Marked(run, "ControlsKeyboardButton"));
        EXPECT_TRUE(Marked(run, "TrafficBusyButton"));
        EXPECT_EQ(run.prefs->GetString(Vordane::ControlsKey), "wheel");
        // Traffic is saved as a factor. 1.5 has an exact float form, so plain equality is fine.
        EXPECT_EQ(run.prefs->GetFloat(Vordane::TrafficKey), 1.5f);

        run.Press(Key::Escape); // the window's BACK
        EXPECT_FALSE(run.Find("SettingsWindow") && run.Find("SettingsWindow")->ActiveInHierarchy());
        EXPECT_TRUE(run.Find("PlayButton")->ActiveInHierarchy());
    }

    ShellRun run(PrefsStore::Open(folder.dir), "Garage");
    // Checked before the window is opened, which shows that the saved levels are applied when the
    // game starts and not by the window.
    EXPECT_NEAR(MasterDecibels(run.t.runtime), Settings::VolumeDecibels(volume), 0.01f);
    EXPECT_NEAR(GroupDecibels(run.t.runtime, "Engine"), Settings::VolumeDecibels(50), 0.01f);
    // Silence is compared as a volume of 0, since it has no finite value in decibels.
    EXPECT_EQ(AudioSystem::Of(run.t.runtime)->Group("Effects").EffectiveVolume(), 0.0f);
    ASSERT_TRUE(run.Click("SettingsButton"));
    run.Frame();
    EXPECT_EQ(run.Find("MasterVolumeText")->GetComponent<Ui::Label>()->Text(), std::to_string(volume) + " %");
    EXPECT_TRUE(Marked(run, "ControlsWheelButton"));
    EXPECT_TRUE(Marked(run, "TrafficBusyButton"));
    ASSERT_TRUE(run.Click("SettingsBackButton"));
    run.Frame();

    // The drive is built with them: the steering wheel on screen, half as much traffic again.
    ASSERT_TRUE(run.Click("PlayButton"));
    ASSERT_TRUE(run.Click("FreeRideButton"));
    ASSERT_TRUE(run.RunUntilScene("City"));
    Transform* wheel = run.Find("TouchControls")->GetTransform().Find("SteeringWheel"); // not the car's own
    EXPECT_TRUE(wheel && wheel->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(run.Find("ControlsHint"), nullptr);
    // 160 cars times the saved factor of 1.5 make 240.
    EXPECT_EQ(run.t.runtime.FindFirst<Vordane::Online::OnlineSystem>()->settings.carsAmount, 240); // 160 designed
    const AudioSource* engine = PlayerCar::Of(run.t.runtime).Get()->GetComponent<AudioSource>();
    // The car's engine sound has to go out through the Engine group, or the engine slider would
    // not change it.
    ASSERT_TRUE(engine && engine->output);
    EXPECT_EQ(engine->output->Name(), "Engine");
}

// A bad saved value reads as the default with a warning naming the key; a good one reads as saved.
TEST(SettingsWindow, BadSavedValuesFallBackToTheDefaultsWithALogLine) {
    using C = Settings::Controls;
    // Each row stores one key and leaves the others unset, so the remaining columns expect
    // defaults. For example, a SoundVolume of 101 is just past the range, reads as 100 and logs
    // one warning, while 0 is the lowest good value and logs none.
    const struct {
        const char* key;
        PrefValue value;
        // False means the value has to be refused, with exactly one warning.
        bool usable;
        int volume;
        C controls;
        float traffic;
    } cases[] = {
        {"SoundVolume", 0, true, 0, C::Keyboard, 1.0f},
        {"SoundVolume", 101, false, 100, C::Keyboard, 1.0f},
        {"SoundVolume", -1, false, 100, C::Keyboard, 1.0f},
        {"SoundVolume", 0.5f, false, 100, C::Keyboard, 1.0f},
        {"SoundVolume", std::string("loud"), false, 100, C::Keyboard, 1.0f},
        {"EngineVolume", 250, false, 100, C::Keyboard, 1.0f},
        {"Controls", std::string("arrows"), true, 100, C::Arrows, 1.0f},
        {"Controls", std::string("joystick"), false, 100, C::Keyboard, 1.0f},
        {"Controls", 2, false, 100, C::Keyboard, 1.0f},
        {"Traffic", 0.5f, true, 100, C::Keyboard, 0.5f},
        {"Traffic", 0.7f, false, 100, C::Keyboard, 1.0f},
        {"Traffic", 3.0f, false, 100, C::Keyboard, 1.0f},
        {"Traffic", std::string("busy"), false, 100, C::Keyboard, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " of kind " + std::to_string(c.value.index()));
        // A fresh log and a fresh store per row keep one row's warnings and values out of the
        // next.
        LogWatch log;
        auto store = PrefsStore::InMemory();
        // The value is stored under its own kind, because a wrong kind is one of the faults
        // tested: "loud" has to arrive as a string and 0.5 as a float, not converted to a whole
        // number.
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) store->SetString(c.key, v);
            else if constexpr (std::is_same_v<T, float>) store->SetFloat(c.key, v);
            else store->SetInt(c.key, v);
        }, c.value);
        EXPECT_EQ(Settings::SavedVolume(*store), c.volume);
        // 100 suits all rows: the engine key is either unset or holds the refused 250. In that row
        // this is the read that has to log the warning.
        EXPECT_EQ(Settings::SavedVolume(*store, Settings::Channel::Engine), 100);
        EXPECT_EQ(Settings::SavedControls(*store), c.controls);
        EXPECT_EQ(Settings::SavedTraffic(*store), c.traffic);
        int warned = 0;
        // A line counts only if it is a warning, mentions the settings window and names this row's
        // key. All the settings are read above, yet just the bad one may complain.
        for (const auto& [level, line] : log.lines)
            warned += level == LogLevel::Warning && line.find("settings window") != std::string::npos &&
                      line.find(c.key) != std::string::npos;
        EXPECT_EQ(warned, c.usable ? 0 : 1);
    }
}

// From the pause: SETTINGS covers the pause (the level stays stopped), BACK or Escape gives it back,
// and a layout chosen there is the HUD's once the level restarts.
TEST(SettingsWindow, OpensOverTheLevelsPauseAndALayoutChosenThereDrivesTheRestartedLevel) {
    CareerRun run({});
    ASSERT_TRUE(run.RunUntil([&] { return run.Started(); }, 10));
    const auto escape = [&] { run.Tap(Key::Escape); };
    // Returns false when the button is missing or cannot be clicked, so the ASSERT around it stops
    // the test there. After a click it runs 0.1 s to let the windows change.
    const auto click = [&](const char* name) {
        GameObject* go = run.t.runtime.Find(name);
        auto* button = go ? go->GetComponent<Ui::Button>() : nullptr;
        if (!button || !button->IsClickable()) return false;
        button->Click();
        run.Seconds(0.1);
        return true;
    };
    escape();
    ASSERT_TRUE(run.Active("PausePopUp"));
    ASSERT_TRUE(click("SettingsButton"));
    EXPECT_TRUE(run.Active("SettingsWindow"));
    EXPECT_FALSE(run.Active("PausePopUp"));
    // A time scale of 0 shows the level is still stopped although the pause pop-up itself is
    // hidden.
    EXPECT_EQ(run.t.runtime.GetTime().TimeScale(), 0.0f);
    EXPECT_NE(run.Text("SettingsNote").find("RESTART"), std::string::npos);
    // The same key that opened the pause now closes only the window on top, so a single press must
    // not resume the level.
    escape();
    EXPECT_FALSE(run.Active("SettingsWindow"));
    EXPECT_TRUE(run.Active("PausePopUp")) << "Escape goes back to the pause, not on with the level";
    EXPECT_EQ(run.t.runtime.GetTime().TimeScale(), 0.0f);

    ASSERT_TRUE(click("SettingsButton"));
    ASSERT_TRUE(click("ControlsArrowsButton"));
    // The choice is saved at the click, before BACK, even though the running level does not take
    // it up.
    EXPECT_EQ(run.prefs->GetString(Vordane::ControlsKey), "arrows");
    ASSERT_TRUE(click("SettingsBackButton"));
    EXPECT_TRUE(run.Active("PausePopUp"));
    EXPECT_FALSE(run.Active("ArrowKeys")) << "the running level keeps its layout";
    ASSERT_TRUE(click("PauseRestartButton"));
    // The arrow keys were inactive in the old level, so seeing them active together with a started
    // level means the restarted one is running, not the one being left.
    ASSERT_TRUE(run.RunUntil([&] { return run.Active("ArrowKeys") && run.Started(); }, 20));
    // The saved "arrows" has to come out as the matching input type in the new level.
    EXPECT_EQ(Vordane::ControlLayout(run.t.runtime), CustomMobileInputType::MobileArrows);
}

} // namespace
