// The game shell: how long a launch takes to its first boot frame (the binary itself, headless and in
// an offscreen window), the work of a whole scene switch without the deliberate waits (the closing
// animation, the loading bar and any ad are ordinary frames and are taken out), and heap allocations
// per frame in a steady garage and on the loading screen; and the switches drawn, frame by frame.
//   vordane_bench --benchmark_filter=Shell
//   taskset -c 0,1 vordane_bench --benchmark_filter=RenderSceneSwitch   (two cores)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "AllocCounter.h"
#include "Content/Shell/SceneShell.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "Scripts/Scenes/SmoothLoader.h"
#include "BenchSupport.h"
#include "FramePhases.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"

namespace {

using namespace Platform;
using Vordane::Scenes::SceneEnum;
using Vordane::Scenes::SceneTransition;
namespace fs = std::filesystem;

constexpr double Step = 1.0 / 60.0;

// The game's scenes headless, with what the app installs; no ad is ever ready.
struct GameRuntime : Bench::Game {
    explicit GameRuntime(const char* first) : Bench::Game(LogLevel::Error, Settings()) {
        runtime.LoadScene(first);
        for (int i = 0; i < 240; ++i) Frame();
    }
    // The garage's connection check answers at once (a closed local port) and is over in the
    // settling frames, so it is not measured.
    static Vordane::GameSettings Settings() {
        Vordane::GameSettings settings = Bench::Headless();
        settings.site = "http://127.0.0.1:9/";
        return settings;
    }
    double TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        Frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool Settled(SceneEnum scene) {
        return runtime.ActiveSceneName() == Vordane::Scenes::SceneName(scene) && !SceneTransition::State(runtime).s_isSwitching;
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Arg 0: garage to city (behind the loading screen); 1: city to garage. The switch's work is every
// frame from the request to the new scene's first frame, less as many ordinary frames of the scene
// left (what the waits cost anyway). VORDANE_SWITCH_FRAMES=1 prints the phases of every frame of the
// switch over 5 ms to stderr.
void BM_ShellSceneSwitch(benchmark::State& state) {
    const bool toCity = state.range(0) == 0;
    const SceneEnum from = toCity ? SceneEnum::Garage : SceneEnum::City;
    const SceneEnum to = toCity ? SceneEnum::City : SceneEnum::Garage;
    GameRuntime game(toCity ? "Garage" : "City");
    Bench::FramePhases phases(game.runtime);
    const bool printFrames = std::getenv("VORDANE_SWITCH_FRAMES") != nullptr;
    double worst = 0.0;
    for (auto _ : state) {
        std::vector<double> steady;
        for (int i = 0; i < 30; ++i) steady.push_back(game.TimedFrame());
        const double ordinary = Median(steady);
        SceneTransition::SwitchScene(game.runtime, to, toCity ? "Level" : "");
        double total = 0.0;
        int frames = 0;
        while (!game.Settled(to) && frames < 3600) {
            phases.Begin();
            const double t = game.TimedFrame();
            phases.End();
            if (printFrames && t > 0.005)
                Bench::FramePhases::Print(stderr, ("frame " + std::to_string(frames)).c_str(), t * 1000.0, phases.Last());
            worst = std::max(worst, t);
            total += t;
            ++frames;
        }
        total += game.TimedFrame(); // the new scene's first frame: its starts
        ++frames;
        state.SetIterationTime(std::max(0.0, total - ordinary * frames));
        state.counters["frames"] = frames;
        state.counters["worst_frame_ms"] = worst * 1000.0;
        // Back again, untimed, for the next round.
        state.PauseTiming();
        SceneTransition::SwitchScene(game.runtime, from, "");
        while (!game.Settled(from)) game.Frame();
        for (int i = 0; i < 30; ++i) game.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShellSceneSwitch)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// The same switches drawn at 1280x720, each frame timed from its start until drawn. Arg 0: garage to
// a career level in the city, 1: city to garage, 2: garage to the city's free ride; second arg 1
// leaves out the scene under the opaque loading screen and shutter (as the game does), 0 draws it
// anyway. Counters: the loading screen's frames (median, longest), the longest frame from the request
// to the first frame after the shutter has opened (where it fell: frames after the new scene's
// first, -1 before it; and its phases, worst_<phase>_ms), and the new scene's first frame.
// VORDANE_SWITCH_FRAMES=1 prints every frame's phases from the new scene's first on, and every
// frame before it over 17 ms, to stderr.
void BM_RenderSceneSwitch(benchmark::State& state) {
    const bool toCity = state.range(0) != 1;
    const char* mode = state.range(0) == 2 ? "City" : toCity ? "Level" : "";
    const SceneEnum from = toCity ? SceneEnum::Garage : SceneEnum::City;
    const SceneEnum to = toCity ? SceneEnum::City : SceneEnum::Garage;
    const bool printFrames = std::getenv("VORDANE_SWITCH_FRAMES") != nullptr;
    RendererSettings rendering;
    rendering.skipCoveredScene = state.range(1) == 1;
    Bench::GlTarget gl = Bench::OpenGl(1280, 720, 0, LogLevel::Error, rendering);
    if (!gl.renderer) return state.SkipWithError("no GL ES 3 context");
    Window& window = *gl.window;
    Renderer& renderer = *gl.renderer;
    GameRuntime game(toCity ? "Garage" : "City");
    // The city's mode is the saved one, as the garage's buttons write it.
    const SceneEnum cityMode = state.range(0) == 2 ? SceneEnum::City : SceneEnum::Levels;
    game.prefs->SetString(Vordane::CurrentSceneKey, Vordane::Scenes::SceneName(cityMode));
    renderer.Install(game.runtime);
    Bench::FramePhases phases(game.runtime);
    const auto drawnFrame = [&] {
        const auto start = std::chrono::steady_clock::now();
        phases.Begin();
        game.Frame();
        phases.AfterFrame();
        window.Swap();
        window.Finish();
        phases.End();
        return 1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 120; ++i) drawnFrame(); // uploads done, the automatic scale settled
    std::vector<double> loading;
    double worst = 0.0, first = 0.0;
    int worstAt = 0; // frames after the new scene's first (negative: before it)
    Bench::FramePhases::Ms worstPhases{};
    for (auto _ : state) {
        // The leaving scene's loading screen (inactive until it shows).
        const SceneTransition* transition = SceneTransition::State(game.runtime).s_instance.Get();
        const Vordane::Scenes::SmoothLoader* loader = transition ? transition->_loader.Get() : nullptr;
        SceneTransition::SwitchScene(game.runtime, to, mode);
        double total = 0.0;
        bool arrived = false;
        int after = 0, arrivedAt = -1;
        // The opening shutter's frames and a few more: then the scene is the player's.
        const int opening = int(std::ceil(Vordane::ShutterSeconds / Step)) + 10;
        for (int frames = 0; frames < 3600 && after < opening; ++frames) {
            const bool onLoadingScreen = !arrived && loader && loader->Loading();
            const double ms = drawnFrame();
            total += ms;
            if (onLoadingScreen) loading.push_back(ms);
            if (!arrived && game.runtime.ActiveSceneName() == Vordane::Scenes::SceneName(to)) {
                arrived = true;
                arrivedAt = frames;
                first = std::max(first, ms);
            }
            if (ms > worst) {
                worst = ms;
                worstAt = arrivedAt < 0 ? -1 : frames - arrivedAt;
                worstPhases = phases.Last();
            }
            if (printFrames && (arrived || ms > 17.0)) {
                const RenderStats& drawn = renderer.Stats();
                const std::string label = (arrived ? "after " + std::to_string(frames - arrivedAt)
                                                   : std::string(onLoadingScreen ? "loading " : "before ") + std::to_string(frames)) +
                                          " (" + std::to_string(drawn.meshUploads) + " meshes, " +
                                          std::to_string(drawn.textureUploads) + " textures up" +
                                          (drawn.sceneCovered ? ", covered)" : ")");
                Bench::FramePhases::Print(stderr, label.c_str(), ms, phases.Last());
            }
            if (game.Settled(to)) ++after;
        }
        state.SetIterationTime(total / 1000.0);
        state.PauseTiming();
        SceneTransition::SwitchScene(game.runtime, from, "");
        while (!game.Settled(from)) drawnFrame();
        for (int i = 0; i < 60; ++i) drawnFrame();
        state.ResumeTiming();
    }
    if (!loading.empty()) {
        state.counters["loading_median_ms"] = Median(loading);
        state.counters["loading_max_ms"] = *std::max_element(loading.begin(), loading.end());
        state.counters["loading_frames"] = double(loading.size()) / double(state.iterations());
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["first_frame_ms"] = first;
    state.counters["worst_frame_at"] = worstAt;
    for (size_t i = 0; i < worstPhases.size(); ++i)
        state.counters["worst_" + std::string(Bench::FramePhases::Names[i]) + "_ms"] = worstPhases[i];
    renderer.Uninstall();
}
BENCHMARK(BM_RenderSceneSwitch)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Args({2, 1})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A server on the loopback interface whose kernel takes the connection and which never answers: the
// connection check waits for its timeout.
class SilentServer {
public:
    SilentServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ok_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 8) == 0 &&
              getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(listener_); }
    bool Ok() const { return ok_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
    bool ok_ = false;
};

// The garage's connection check waiting on a silent server while the player switches to the city and
// later quits: the longest frame of the switch (it must never wait on the check) and the time the
// game takes to shut down with the check still in flight.
void BM_ShellSwitchDuringASilentCheck(benchmark::State& state) {
    SilentServer server;
    if (!server.Ok()) return state.SkipWithError("cannot listen on the loopback interface");
    double worst = 0.0, quit = 0.0;
    for (auto _ : state) {
        Vordane::GameSettings settings = Bench::Headless();
        settings.site = server.Url();
        auto game = std::make_unique<Bench::Game>(LogLevel::Error, settings);
        game->runtime.LoadScene("Garage");
        for (int i = 0; i < 30; ++i) game->Frame(); // the check is under way, unanswered
        SceneTransition::SwitchScene(game->runtime, SceneEnum::City, "Level");
        for (int frames = 0; frames < 3600; ++frames) {
            const auto start = std::chrono::steady_clock::now();
            game->Frame();
            worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (game->runtime.ActiveSceneName() == Vordane::Scenes::SceneName(SceneEnum::City) &&
                !SceneTransition::State(game->runtime).s_isSwitching)
                break;
        }
        game->runtime.LoadScene("Garage"); // another check, then quit while it waits
        for (int i = 0; i < 30; ++i) game->Frame();
        const auto start = std::chrono::steady_clock::now();
        game.reset();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        quit = std::max(quit, took);
        state.SetIterationTime(took);
    }
    state.counters["worst_frame_ms"] = worst * 1000.0;
    state.counters["quit_ms"] = quit * 1000.0;
}
BENCHMARK(BM_ShellSwitchDuringASilentCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Arg 0: the garage standing; 1: the loading screen's bar running.
void BM_ShellFrameAllocations(benchmark::State& state) {
    GameRuntime game("Garage");
    if (state.range(0) == 1) {
        SceneTransition::SwitchScene(game.runtime, SceneEnum::City, "Level");
        // Closed, the city built in the background: what stays is the bar moving.
        for (int i = 0; i < 90; ++i) game.Frame();
    }
    const auto* loader = game.runtime.FindFirst<Vordane::Scenes::SmoothLoader>();
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        game.Frame();
        allocations += Bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["loading"] = loader && loader->Loading() ? 1 : 0;
}
// The loading screen lasts a few seconds: few enough frames that it is still up at the end.
BENCHMARK(BM_ShellFrameAllocations)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(120);

fs::path GameBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "app" / "vordane";
}

// Runs the binary and reads its "first frame of GameInitializer N ms after the process started".
double FirstBootFrameMs(const std::string& arguments) {
    char folder[] = "/tmp/vordane-bench-XXXXXX";
    if (!mkdtemp(folder)) return -1.0;
    const std::string command =
        GameBinary().string() + " --data-dir " + folder + " --no-analytics --ads none " + arguments + " 2>&1";
    // A screenshot, when asked for, goes into the scratch folder.
    std::string expanded = command;
    if (const size_t at = expanded.find("SHOT"); at != std::string::npos) expanded.replace(at, 4, std::string(folder) + "/shot.png");
    double ms = -1.0;
    if (FILE* pipe = popen(expanded.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            if (const char* at = std::strstr(line, "first frame of GameInitializer "))
                ms = std::atof(at + std::strlen("first frame of GameInitializer "));
        pclose(pipe);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return ms;
}

// Arg 0: headless; 1: an offscreen window (SDL_VIDEODRIVER=offscreen when there is no display).
void BM_ShellProcessStartToFirstBootFrame(benchmark::State& state) {
    const std::string arguments = state.range(0) == 0 ? "--headless --frames 1"
                                                      : "--size 1280x720 --screenshot SHOT --screenshot-after 1";
    if (state.range(0) == 1 && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        const double ms = FirstBootFrameMs(arguments);
        if (ms < 0.0) {
            state.SkipWithError("the game did not report its first frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_ShellProcessStartToFirstBootFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
