#include "app/GameHost.h"

#include <cmath>
#include <ostream>

#include "Content/Scenes.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Services.h"
#include "app/InputScript.h"
#include "app/ProcessClock.h"
#include "app/PlatformServices.h"
#include "app/SavesInUseNotice.h"
#include "app/SceneDump.h"
#include "app/WindowedLoop.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::App {
namespace {

constexpr double PrefsSyncInterval = 5.0; // seconds

void RunHeadless(const Options& options, Platform::ManualClock& clock, Platform::Runtime& runtime,
                 Platform::Input& input, InputScript& script) {
    const long frames = options.FrameCount();
    for (long frame = 0; frame < frames && !runtime.QuitRequested(); ++frame) {
        clock.Advance(options.dt);
        input.NewFrame();
        script.ApplyDue(clock.NowSeconds(), input, runtime);
        runtime.RunFrame();
        if (frame == 0) LogFirstFrame(runtime.ActiveSceneName());
    }
}

} // namespace

void LogFirstFrame(std::string_view scene) {
    const double seconds = SecondsSinceProcessStart();
    if (seconds > 0.0)
        Platform::Log::Info("first frame of " + std::string(scene) + " " + std::to_string(int(std::lround(seconds * 1000.0))) +
                            " ms after the process started");
}

int RunGame(const Options& options, std::ostream& out) {
    std::string why;
    if (!options.logFile.empty() && !Platform::Log::OpenFile(options.logFile, &why))
        Platform::Log::Warning("cannot open the log file \"" + options.logFile + "\" (" + why + ")");

    // Before the saves are touched: a run that cannot start must leave them alone.
    InputScript script;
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
        if (options.headless) return 2;
        prefs = Platform::PrefsStore::OpenReadOnly(dataFolder);
    } else {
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
        Platform::Runtime runtime(clock);
        Platform::Input input;
        runtime.SetService(prefs.get());
        runtime.SetService(&input);
        // Devices first: UI pointer routing and everything after reads this frame's smoothed input.
        runtime.AddHook(Platform::FramePhase::Input, Platform::HookPriority::First,
                        [&] { input.Update(runtime.GetTime().UnscaledDeltaTime()); });
        PlatformServices services(runtime, options.headless);
        if (savesInUse) ShowSavesInUseNotice(runtime);
        // Headless, the silent backend mixes what a device would have played, for exactly the run.
        if (Platform::AudioSystem* audio = Platform::AudioSystem::Of(runtime);
            audio && !options.recordAudioPath.empty() && !audio->StartRecording(options.recordAudioPath))
            return 2;
        // A paused or closing game may be killed at any moment: make the saves durable now.
        runtime.ApplicationPaused.Add([&](bool paused) {
            if (paused) prefs->Sync();
        });
        runtime.ApplicationQuitting.Add([&] { prefs->Sync(); });
        // Each set is already in the file; a periodic sync bounds what a power cut can take to seconds.
        double lastSync = 0.0;
        runtime.AddHook(Platform::FramePhase::FrameEnd, Platform::HookPriority::Default, [&] {
            const double now = runtime.GetTime().RealtimeSinceStartup();
            if (prefs->HasUnsyncedWrites() && now - lastSync >= PrefsSyncInterval) {
                prefs->Sync();
                lastSync = now;
            }
        });

        SetClassicKeyboard(runtime, options.controls == "classic");
        SetTrafficLevel(runtime, options.traffic);
        SetControlLayout(runtime, options.controls == "wheel"    ? CustomMobileInputType::MobileSteer
                         : options.controls == "arrows" ? CustomMobileInputType::MobileArrows
                                                        : CustomMobileInputType::Keyboard);
        RegisterScenes(runtime);
        GameClips::Register(services.Clips());
        services.Clips().Preload(); // synthesised now rather than in the middle of a drive
        const std::string first = options.scene.empty() ? std::string(FirstSceneName()) : options.scene;
        if (!runtime.LoadScene(first)) {
            Platform::Log::Error("cannot start: there is no scene \"" + first + "\"");
            return 2;
        }

        if (options.headless)
            RunHeadless(options, manualClock, runtime, input, script);
        else
            exitCode = RunWindowed(options, realClock, runtime, input, script);

        if (options.dumpScene) out << DumpSceneJson(runtime) << '\n';
        runtime.Shutdown();
        runtime.SetService<Platform::PrefsStore>(nullptr);
    }
    prefs->Sync();
    if (options.prefsDump) out << prefs->DumpJson() << '\n';
    return exitCode;
}

} // namespace Vordane::App
