#pragma once
// The whole game headless from its boot scene, with the services the app installs: a settings store
// in memory, input, physics, silent audio, the game's clips, the UI and the ads SDK (scripted unless
// the test asks otherwise; no interstitial is ready until one is scripted). Frames of 0.05 s.
#include <cmath>
#include <memory>
#include <string>

#include "Content/Scenes.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace TestSupport {

// A connection check that answers at once, online or not.
struct InstantProbe : Vordane::ConnectionProbe {
    bool online;
    explicit InstantProbe(bool isOnline) : online(isOnline) {}
    void Start(const std::string&) override {}
    bool IsDone() const override { return true; }
    bool Succeeded() const override { return online; }
    std::string Error() const override { return online ? "" : "no network"; }
};

struct ShellRun {
    static constexpr double Step = 0.05;

    LogCapture quiet;
    TestRuntime t;
    Platform::Input input;
    std::unique_ptr<Platform::PrefsStore> prefs = Platform::PrefsStore::InMemory();
    std::unique_ptr<Platform::PhysicsSystem> physics;
    std::unique_ptr<Platform::AudioSystem> audio;
    std::unique_ptr<Platform::AudioClips> clips;
    std::unique_ptr<Platform::Ui::UiSystem> ui;
    std::unique_ptr<Platform::Ads::Ads> ads;
    bool online = true; // what the connection check finds

    static Platform::Ads::AdsSettings ScriptedAds() {
        Platform::Ads::AdsSettings settings;
        settings.mode = Platform::Ads::AdsMode::Scripted;
        settings.firstInterstitialDelaySeconds = 0.0;
        settings.interstitialIntervalSeconds = 0.0;
        return settings;
    }

    explicit ShellRun(Platform::Ads::AdsSettings adSettings = ScriptedAds(), std::string first = "GameInitializer") {
        t.runtime.SetService(prefs.get());
        t.runtime.SetService(&input);
        t.runtime.AddHook(Platform::FramePhase::Input, Platform::HookPriority::First,
                          [this] { input.Update(t.runtime.GetTime().UnscaledDeltaTime()); });
        physics = Platform::PhysicsSystem::Install(t.runtime);
        audio = Platform::AudioSystem::Install(t.runtime, Platform::AudioBackendKind::Silent);
        clips = Vordane::GameClips::Install(t.runtime);
        ui = Platform::Ui::UiSystem::Install(t.runtime);
        ads = Platform::Ads::Ads::Install(t.runtime, adSettings);
        // Online unless a test says otherwise: no real request leaves a test.
        Vordane::InternetConnection::Settings(t.runtime).makeProbe = [this] {
            return std::make_unique<InstantProbe>(online);
        };
        Vordane::RegisterScenes(t.runtime);
        t.runtime.LoadScene(first);
        Frame();
    }
    ~ShellRun() {
        t.runtime.Shutdown();
        t.runtime.SetService<Platform::Input>(nullptr);
    }

    void Frame() {
        input.NewFrame();
        t.Frame(Step);
    }
    // Holds the key for `seconds` (at least one frame), then lets go.
    void Press(Platform::Key key, double seconds = 0.0) {
        input.NewFrame();
        input.KeyDown(key);
        t.Frame(Step);
        Seconds(seconds);
        input.NewFrame();
        input.KeyUp(key);
        t.Frame(Step);
    }
    void Seconds(double s) {
        for (int i = 0; i < int(std::lround(s / Step)); ++i) Frame();
    }
    // Runs frames until the named scene is active and its shutter has opened, at most `limit` seconds.
    bool RunUntilScene(const std::string& name, double limit = 20.0) {
        for (double s = 0.0; s < limit; s += Step) {
            if (SceneName() == name && !Switches().s_isSwitching) {
                Seconds(1.0);
                return SceneName() == name;
            }
            Frame();
        }
        return false;
    }
    std::string SceneName() const { return t.runtime.ActiveSceneName(); }
    Vordane::Scenes::SceneTransitionState& Switches() { return Vordane::Scenes::SceneTransition::State(t.runtime); }
    Platform::GameObject* Find(const std::string& name) const { return t.runtime.Find(name); }
    // Clicks the active button on the named object; false when there is none.
    bool Click(const std::string& name) {
        Platform::GameObject* go = Find(name);
        auto* button = go ? go->GetComponent<Platform::Ui::Button>() : nullptr;
        if (!button || !button->IsClickable()) return false;
        button->Click();
        return true;
    }
};

} // namespace TestSupport
