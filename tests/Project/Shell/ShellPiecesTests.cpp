// The shell's pieces on their own: the loading bar's two halves and its way out of a too-short delay,
// the mode setter's reading of the saved mode, and the loader's modes and first-online path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Saves/SaveKeys.h"
#include "Scripts/Game/ModeSetter.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "Scripts/Scenes/SmoothLoader.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using namespace Vordane;

// A bare runtime with only a settings store in memory, for testing one component at a time. The
// store is declared after the runtime, so it is destroyed first. The destructor therefore shuts
// the runtime down while the store still exists, because a component may write to it as it goes
// (the scene loader saves its flag then), and afterwards clears the service so that the runtime
// keeps no dangling pointer.
struct Shell {
    TestSupport::TestRuntime t;
    std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    Shell() { t.runtime.SetService(prefs.get()); }
    ~Shell() {
        t.runtime.Shutdown();
        t.runtime.SetService<PrefsStore>(nullptr);
    }
};

TEST(SmoothLoader, EachHalfTakesTwoSecondsAndTheCallbackRunsOnceAtFull) {
    Shell s;
    Scenes::SmoothLoader* loader = nullptr;
    s.t.Load([&](Scene& scene) { loader = &scene.CreateObject("Bar").AddComponent<Scenes::SmoothLoader>(); });
    int calls = 0;
    loader->Init(nullptr, [&] { ++calls; }); // no load: as one held at 0.9
    s.t.Frames(100, 0.02);                   // 2 s
    // A frame of 0.02 s moves the bar by 0.5 / 2 * 0.02 = 0.005, so the tolerance forgives being
    // one frame off but not two.
    EXPECT_NEAR(loader->CurrentValue(), 0.5f, 0.006f);
    EXPECT_EQ(calls, 0);
    // 2.2 s for a half that takes 2 s; the spare frames absorb rounding at the boundary.
    s.t.Frames(110, 0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(loader->CurrentValue(), 1.0f);
    EXPECT_FALSE(loader->Loading());
    // Frames after completion must not run the callback again.
    s.t.Frames(20, 0.02);
    EXPECT_EQ(calls, 1);
}

TEST(SmoothLoader, ADelayTooShortForTheBarStillActivatesOnceItRunsOut) {
    Shell s;
    TestSupport::LogCapture log;
    Scenes::SmoothLoader* loader = nullptr;
    s.t.Load([&](Scene& scene) { loader = &scene.CreateObject("Bar").AddComponent<Scenes::SmoothLoader>(); });
    loader->_delay = 0.5f; // the second half needs 2 s
    int calls = 0;
    loader->Init(nullptr, [&] { ++calls; });
    // 3.2 s in all: the delay is over at about 2.5 s, while a full bar would need 4 s. The one
    // call can therefore only come from the delay running out, which is why the bar is still short
    // of 1 and a warning is logged.
    s.t.Frames(160, 0.02); // 2 s for the first half, then 0.5 s of delay and a frame
    EXPECT_EQ(calls, 1);
    EXPECT_LT(loader->CurrentValue(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(ModeSetter, TheSavedModeSwitchesOnItsGroupAndOffTheOthers) {
    struct Case {
        const char* saved; // null: no saved mode
        int group;
    };
    // The match is exact and case-sensitive: "online" is not "Online". An absent, empty or unknown
    // value falls back to group 0, the levels.
    const Case cases[] = {{"Levels", 0}, {"City", 1}, {"Online", 2}, {"FreeMode", 0},
                          {nullptr, 0},  {"", 0},     {"online", 0}, {"Garage", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "(absent)");
        Shell s;
        // Written before the scene loads, since the mode is read during the load. A null case
        // leaves the key absent, which is not the same as storing "".
        if (c.saved) s.prefs->SetString(CurrentSceneKey, c.saved);
        GameObject* groups[3];
        int raised[3] = {0, 0, 0};
        // Groups and listeners are wired inside the builder, because the mode has already been
        // applied and its event raised by the time Load returns.
        s.t.Load([&](Scene& scene) {
            auto& modes = scene.CreateObject("Modes").AddComponent<Game::ModeSetter>();
            const char* names[] = {"L", "F", "O"};
            for (int g = 0; g < 3; ++g) groups[g] = &scene.CreateObject(names[g]);
            modes._levelsAssets = {groups[0]};
            modes._freemodeAssets = {groups[1]};
            modes._onlineAssets = {groups[2]};
            modes._levelsLoaded.AddCall([&] { ++raised[0]; });
            modes._freemodeLoaded.AddCall([&] { ++raised[1]; });
            modes._onlineLoaded.AddCall([&] { ++raised[2]; });
        });
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(groups[g]->ActiveSelf(), g == c.group) << g;
            EXPECT_EQ(raised[g], g == c.group ? 1 : 0) << g;
        }
    }
}

TEST(SceneLoader, EachLoadWritesItsModeBeforeItsEventAndLoadCityKeepsTheSavedOne) {
    Shell s;
    Scenes::SceneLoader* loader = nullptr;
    s.t.Load([&](Scene& scene) { loader = &scene.CreateObject("Loader").AddComponent<Scenes::SceneLoader>(); });
    std::string seen;
    // Reads the store at the moment the event is raised, so a mode written only afterwards would
    // leave the old value in `seen`.
    loader->_levelsLoading.AddCall([&] { seen = s.prefs->GetString(CurrentSceneKey); });
    auto& state = Scenes::SceneTransition::State(s.t.runtime);
    state.s_isSwitching = true; // hold the switch: only the target is recorded
    loader->LoadLevels();
    EXPECT_EQ(seen, "Levels");
    EXPECT_EQ(state.CurrentScene, Scenes::SceneEnum::City);
    // The transition's mode text is separate from the saved key: "Level" here, "Levels" in the
    // store.
    EXPECT_EQ(state.CurrentMode, "Level");
    SceneEvents::SendLoadCity();
    EXPECT_EQ(s.prefs->GetString(CurrentSceneKey), "City");
    EXPECT_EQ(state.CurrentMode, "City");
    // The argument changes only the transition's mode text; the saved key stays "City" from the
    // event before.
    loader->LoadCity("Anything");
    EXPECT_EQ(s.prefs->GetString(CurrentSceneKey), "City");
    EXPECT_EQ(state.CurrentMode, "Anything");
    SceneEvents::SendLoadGarage();
    EXPECT_EQ(state.CurrentScene, Scenes::SceneEnum::Garage);
    EXPECT_EQ(state.CurrentMode, "");
    state.s_isSwitching = false;
}

TEST(SceneLoader, TheFirstOnlinePathWorksOncePerInstallation) {
    Shell s;
    auto build = [](Scene& scene) { scene.CreateObject("Loader").AddComponent<Scenes::SceneLoader>(); };
    // The same builder under a second name, so that switching scenes replaces the loader with a
    // fresh one that has no memory of the first call.
    s.t.runtime.RegisterScene("Other", build);
    s.t.Load(build);
    auto& state = Scenes::SceneTransition::State(s.t.runtime);
    state.s_isSwitching = true;
    s.t.runtime.FindFirst<Scenes::SceneLoader>()->FirstOnlineLoad();
    EXPECT_EQ(s.prefs->GetString(CurrentSceneKey), "Online");
    // A marker: if the second call took effect, it would overwrite this with "Online".
    s.prefs->SetString(CurrentSceneKey, "City");
    s.t.runtime.LoadScene("Other"); // the first loader goes, saving the flag
    s.t.Frame();
    EXPECT_EQ(s.prefs->GetInt(FirstOnlineKey), 1);
    s.t.runtime.FindFirst<Scenes::SceneLoader>()->FirstOnlineLoad();
    EXPECT_EQ(s.prefs->GetString(CurrentSceneKey), "City");
    state.s_isSwitching = false;
}

TEST(SceneEvents, RaisingWithNoLoaderDoesNothing) {
    Shell s;
    s.t.Load([](Scene&) {});
    SceneEvents::SendLoadLevels();
    SceneEvents::SendAllowSceneActivation();
    // Checks that the key is absent, since reading it as a string could not tell a missing key
    // from an empty one.
    EXPECT_FALSE(s.prefs->HasKey(CurrentSceneKey));
    EXPECT_EQ(Scenes::SceneTransition::State(s.t.runtime).closings, 0);
}

} // namespace
