#include "app/WindowedLoop.h"

#include <atomic>
#include <chrono>
#include <csignal>

#include "Scripts/Game/DrivingAxes.h"
#include "app/FramePacer.h"
#include "app/GameHost.h"
#include "app/InputScript.h"
#include "app/ProcessClock.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/input/SdlEvents.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace Vordane::App {
namespace {

std::atomic<bool> g_stopRequested{false};
void OnStopSignal(int) { g_stopRequested.store(true); }

constexpr double FrameCapSeconds = 1.0 / 60.0; // without vsync: no point drawing faster than a display
constexpr int PausedPollMilliseconds = 100;

// F11 moves between the window and the whole screen, as desktop games do.
void ToggleFullscreen(Platform::Window& window) {
    window.SetFullscreen(!window.IsFullscreen());
    Platform::Log::Info(window.IsFullscreen() ? "fullscreen (F11 for a window)" : "in a window (F11 for fullscreen)");
}

} // namespace

int RunWindowed(const Options& options, const Platform::Clock& clock, Platform::Runtime& runtime,
                Platform::Input& input, InputScript& script) {
    Platform::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.vsync = options.vsync;
    settings.msaaSamples = options.msaa;
    // Declared before the renderer so the GL context outlives it.
    std::unique_ptr<Platform::Window> window = Platform::Window::Open(settings);
    if (!window) return 1;
    Platform::RendererSettings rendering;
    rendering.renderScale = options.renderScale;
    std::unique_ptr<Platform::Renderer> renderer = Platform::Renderer::Create(rendering);
    if (!renderer) return 1;
    renderer->Install(runtime);
    Platform::SdlEvents events(input, window->Handle(), DrivingPadAxes());

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const bool screenshot = !options.screenshotPath.empty();
    bool paused = false;
    int swaps = 0;
    int exitCode = 0;
    // Without vsync the loop keeps the cap itself: each frame is finished, then shown at its deadline.
    const bool paced = !options.vsync && !screenshot;
    FramePacer pacer(FrameCapSeconds);
    while (!runtime.QuitRequested()) {
        const auto frameStart = std::chrono::steady_clock::now();
        input.NewFrame();
        events.Poll();
        script.ApplyDue(clock.NowSeconds(), input, runtime);
        if (events.QuitRequested() || g_stopRequested.load()) {
            runtime.RequestQuit();
            break;
        }
        if (input.GetKeyDown(Platform::Key::F11)) ToggleFullscreen(*window);
        if (events.TakeResized()) window->UpdateScreenSize();
        // A screenshot run must finish even if a window manager never gives it focus.
        const bool shouldPause = !screenshot && (!events.HasFocus() || events.IsMinimized());
        if (shouldPause != paused) {
            paused = shouldPause;
            runtime.SetPaused(paused);
        }
        if (paused) {
            events.WaitForEvent(PausedPollMilliseconds);
            continue;
        }

        runtime.RunFrame();

        if (screenshot && runtime.GetTime().TimeSinceStart() >= options.screenshotAfter) {
            if (renderer->SaveScreenshot(options.screenshotPath)) {
                Platform::Log::Info("screenshot saved to " + options.screenshotPath);
            } else {
                exitCode = 1;
            }
            runtime.RequestQuit();
            break;
        }
        // What the frame cost from its start until drawn, the cap's sleep left out.
        if (paced) {
            renderer->ReportFrameWork(pacer.FinishAndPresent(*window, frameStart));
        } else {
            window->Swap();
            renderer->ReportFrameWork(std::chrono::duration<float>(std::chrono::steady_clock::now() - frameStart).count());
        }
        // The second swap waits for the first frame to be drawn: that is when the player sees it.
        if (++swaps == 2) LogFirstFrame(runtime.ActiveSceneName());
    }
    renderer->Uninstall();
    return exitCode;
}

} // namespace Vordane::App
