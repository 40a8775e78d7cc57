#pragma once
// The whole game headless from its boot scene, assembled as the app does it, on a settings store in
// memory, with the ads SDK scripted unless the test asks otherwise (no interstitial is ready until one
// is scripted) and a connection check that answers at once. Frames of 0.05 s. An error line fails the
// test unless the test declares it (log.ExpectError).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Assembly/GameAssembly.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "platform/ads/Ads.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/InstantProbe.h"
#include "support/SharedClips.h"
#include "support/TestRuntime.h"

namespace TestSupport {


struct ShellRun {
    static constexpr double Step = 0.05;

    LogWatch log;
    TestRuntime t;
    std::unique_ptr<Platform::PrefsStore> prefs = Platform::PrefsStore::InMemory();
    bool online = true; // what the connection check finds
    Vordane::GameAssembly game;
    Platform::Input& input;
    Platform::Ads::Ads* ads;
    Platform::Ui::UiSystem* ui;

    static Platform::Ads::AdsSettings ScriptedAds() {
        Platform::Ads::AdsSettings settings;
        settings.mode = Platform::Ads::AdsMode::Scripted;
        return settings;
    }

    explicit ShellRun(Platform::Ads::AdsSettings adSettings = ScriptedAds(), std::string first = "GameInitializer")
        : game(t.runtime, Settings(adSettings)), input(game.Input()), ads(&game.Ads()),
          ui(Platform::Ui::UiSystem::Of(t.runtime)) {
        PreloadGameClips(t.runtime);
        t.runtime.LoadScene(first);
        Frame();
    }
    // On a store of the test's (a file in a folder, say) instead of one in memory, with what the
    // scripted ads serve.
    ShellRun(std::unique_ptr<Platform::PrefsStore> store, std::string first, std::vector<Vordane::ScriptedAd> adOutcomes = {})
        : prefs(std::move(store)), game(t.runtime, Settings(ScriptedAds(), std::move(adOutcomes))), input(game.Input()),
          ads(&game.Ads()),
          ui(Platform::Ui::UiSystem::Of(t.runtime)) {
        PreloadGameClips(t.runtime);
        t.runtime.LoadScene(first);
        Frame();
    }
    Vordane::GameSettings Settings(const Platform::Ads::AdsSettings& adSettings, std::vector<Vordane::ScriptedAd> adOutcomes = {}) {
        Vordane::GameSettings settings;
        settings.store = prefs.get();
        settings.ads = adSettings;
        settings.adOutcomes = std::move(adOutcomes);
        // Online unless a test says otherwise: no real request leaves a test.
        settings.connectionProbe = [this] { return std::make_unique<InstantProbe>(online); };
        settings.preloadClips = false; // PreloadGameClips
        return settings;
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
