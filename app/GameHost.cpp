/*
 * Turns parsed options into one run of the game and an exit code. RunGame first does what can fail
 * without touching the saves (log file, scene name, input script), then locks the data folder and
 * opens the settings store, read-only if another copy holds the lock. An inner block builds the
 * runtime and the game, applies this run's overrides, loads the first scene and hands over to the
 * fixed-step loop here or to the windowed one. Once that block has torn both down, the store is
 * synced and, if asked, dumped. Setup failures return 2.
 */
#include "app/GameHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "Assembly/GameAssembly.h"
#include "Content/Scenes.h"
#include "Scripts/Game/Autopilot.h"
#include "Scripts/Game/ColliderView.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/Services.h"
#include "Scripts/Settings/PlayerSettings.h"
#include "app/InputScript.h"
#include "app/ProcessClock.h"
#include "app/SavesInUseNotice.h"
#include "app/SceneDump.h"
#include "app/WindowedLoop.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/AnalyticsReporter.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::App {
namespace {

// Runs until the frame count is reached or the game asks to quit. The clock moves first, so a
// frame sees the time at the end of its step: with dt 0.25 and a clock starting at 0, a script
// event at 0.5 is applied in the second frame.
void RunHeadless(const Options& options, Platform::ManualClock& clock, Platform::Runtime& runtime,
                 Platform::Input& input, InputScript& script) {
    const long frames = options.FrameCount();
    for (long frame = 0; frame < frames && !runtime.QuitRequested(); ++frame) {
        clock.Advance(options.dt);
        input.NewFrame();
        // Has to come before RunFrame, or the game would see the scripted input one frame late.
        script.ApplyDue(clock.NowSeconds(), input, runtime);
        runtime.RunFrame();
        if (frame == 0) LogFirstFrame(runtime.ActiveSceneName());
    }
}

// --pref values, written before any scene reads the store.
void ApplyPrefs(const Options& options, Platform::PrefsStore& prefs) {
    for (const Options::Pref& pref : options.prefs) {
        switch (pref.kind) {
        // The cast to int loses nothing for parsed options, because ParsePref refuses whole
        // numbers outside 32 bits.
        case Options::Pref::Kind::Int: prefs.SetInt(pref.key, int(pref.intValue)); break;
        case Options::Pref::Kind::Float: prefs.SetFloat(pref.key, float(pref.floatValue)); break;
        case Options::Pref::Kind::String: prefs.SetString(pref.key, pref.text); break;
        }
    }
}

// "ready" has no branch of its own: it and any unlisted name end in Ready. A name added to the
// parser's table must therefore be added here too, or it would silently act as "ready".
Platform::Ads::AdOutcome OutcomeNamed(const std::string& name) {
    using Platform::Ads::AdOutcome;
    if (name == "not-ready") return AdOutcome::NotReady;
    if (name == "fail-to-show") return AdOutcome::FailToShow;
    if (name == "close-early") return AdOutcome::CloseEarly;
    if (name == "complete") return AdOutcome::Complete;
    return AdOutcome::Ready;
}

// The reporter's key is a setting from the environment, never a constant in the game.
Platform::Analytics::AnalyticsSettings AnalyticsSettingsFor(const Options& options, const std::filesystem::path& folder,
                                                            bool savesInUse) {
    Platform::Analytics::AnalyticsSettings settings;
    // A second copy on the same saves writes nothing there.
    settings.enabled = options.analytics && !savesInUse;
    settings.folder = folder;
    // getenv returns null when the variable is not set; the key then keeps its default.
    if (const char* key = std::getenv("VORDANE_ANALYTICS_KEY")) settings.apiKey = key;
    return settings;
}

GameSettings SettingsFor(const Options& options, Platform::PrefsStore& prefs, const std::filesystem::path& folder,
                         bool savesInUse) {
    GameSettings settings;
    settings.headless = options.headless;
    // A plain pointer, so the store has to outlive the game built from these settings. RunGame
    // ensures this by declaring the store outside the block that holds the game.
    settings.store = &prefs;
    settings.ads.mode = Platform::Ads::AdsModeFromName(options.ads).value_or(Platform::Ads::AdsMode::Simulated);
    for (const auto& [format, outcome] : options.adOutcomes) {
        // Anything but the first two names becomes a banner, so a new format needs a branch here
        // as well as an entry in the parser's table.
        const auto kind = format == "interstitial" ? Platform::Ads::AdFormat::Interstitial
                          : format == "rewarded"   ? Platform::Ads::AdFormat::Rewarded
                                                   : Platform::Ads::AdFormat::Banner;
        settings.adOutcomes.push_back({kind, OutcomeNamed(outcome)});
    }
    settings.site = options.site;
    settings.ratePage = options.ratePage;
    settings.analytics = AnalyticsSettingsFor(options, folder, savesInUse);
    return settings;
}

} // namespace

void LogFirstFrame(std::string_view scene) {
    const double seconds = SecondsSinceProcessStart();
    // A time of zero or less is not logged. Otherwise it is rounded to whole milliseconds: 1.2346
    // s is logged as 1235 ms.
    if (seconds > 0.0)
        Platform::Log::Info("first frame of " + std::string(scene) + " " + std::to_string(int(std::lround(seconds * 1000.0))) +
                            " ms after the process started");
}

int RunGame(const Options& options, std::ostream& out) {
    std::string why;
    if (!options.logFile.empty() && !Platform::Log::OpenFile(options.logFile, &why))
        Platform::Log::Warning("cannot open the log file \"" + options.logFile + "\" (" + why + ")");

    // Before the saves are touched: a run that cannot start must leave them alone.
    if (!options.scene.empty()) {
        const auto names = SceneNames();
        if (std::find(names.begin(), names.end(), options.scene) == names.end()) {
            std::string list;
            for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
            Platform::Log::Error("cannot start: there is no scene \"" + options.scene + "\"; the scenes are " + list);
            return 2;
        }
    }
    InputScript script;
    // A script that cannot be loaded ends the run here, still before the data folder is locked or
    // opened.
    if (!options.scriptPath.empty() && !InputScript::Load(options.scriptPath, script)) return 2;

    const std::filesystem::path dataFolder =
        options.dataDir.empty() ? Platform::DefaultDataFolder() : std::filesystem::path(options.dataDir);
    // Held until the store has synced for the last time (declared first, so destroyed last).
    const Platform::DataFolderLock folderLock = Platform::DataFolderLock::Acquire(dataFolder);
    const bool savesInUse = folderLock.GetState() == Platform::DataFolderLock::State::HeldElsewhere;
    std::unique_ptr<Platform::PrefsStore> prefs;
    if (savesInUse) {
        Platform::Log::Error("the game is already running with the saves in " + dataFolder.string() +
                             (options.headless ? "; not starting a second copy on them"
                                               : "; this copy plays on what it read and saves nothing"));
        // Returns before any store is opened, so a headless run never plays on saves that another
        // copy holds. A windowed one goes on with a read-only store.
        if (options.headless) return 2;
        prefs = Platform::PrefsStore::OpenReadOnly(dataFolder);
    } else {
        // Failing to get a lock at all is not fatal: the store is still opened for writing, with a
        // warning that a second copy would not be noticed.
        if (folderLock.GetState() == Platform::DataFolderLock::State::Unavailable)
            Platform::Log::Warning("cannot lock the data folder (" + folderLock.Problem() +
                                   "); a second copy of the game would not be kept off these saves");
        prefs = Platform::PrefsStore::Open(dataFolder);
    }

    Platform::ManualClock manualClock;
    Platform::RealClock realClock;
    const Platform::Clock& clock =
        options.headless ? static_cast<const Platform::Clock&>(manualClock) : static_cast<const Platform::Clock&>(realClock);

    int exitCode = 0;
    {
        // The runtime and the game live in this block so that they are gone before the store is
        // synced below; anything they write while being destroyed is then still included.
        Platform::Runtime runtime(clock);
        // Has to come before the game is built, so that code reading the store during construction
        // already sees the --pref values.
        ApplyPrefs(options, *prefs);
        GameAssembly game(runtime, SettingsFor(options, *prefs, dataFolder, savesInUse));
        if (savesInUse) ShowSavesInUseNotice(runtime);
        // Headless, the silent backend mixes what a device would have played, for exactly the run.
        if (Platform::AudioSystem* audio = Platform::AudioSystem::Of(runtime);
            audio && !options.recordAudioPath.empty() && !audio->StartRecording(options.recordAudioPath))
            return 2;

        // The command line wins for this run and leaves the saved choices as they are.
        if (const auto controls = Settings::ControlsNamed(options.controls)) Settings::UseControls(runtime, *controls);
        if (options.traffic) SetTrafficLevel(runtime, *options.traffic);
        // This switch and the one below are set before LoadScene, so they are already in place
        // when the first scene loads.
        Game::AutopilotSwitch::Of(runtime).on = options.autopilot;
        Game::ShowColliders::Of(runtime).on = options.showColliders;
        const std::string first = options.scene.empty() ? std::string(FirstSceneName()) : options.scene;
        if (!runtime.LoadScene(first)) {
            Platform::Log::Error("cannot start: there is no scene \"" + first + "\"");
            return 2;
        }

        if (options.headless)
            RunHeadless(options, manualClock, runtime, game.Input(), script);
        else
            exitCode = RunWindowed(options, realClock, runtime, game.Input(), script);

        // Needs the live runtime, so the scene is dumped inside the block, while the settings are
        // dumped after it.
        if (options.dumpScene) out << DumpSceneJson(runtime) << '\n';
    }
    // Reached only when the loop has run: the early returns above skip both this explicit sync and
    // the settings dump.
    prefs->Sync();
    if (options.prefsDump) out << prefs->DumpJson() << '\n';
    return exitCode;
}

} // namespace Vordane::App
