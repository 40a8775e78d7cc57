// The garage: the work of opening it (all six car models created, the saved look rebuilt), heap
// allocations per frame while browsing the roster and while orbiting the camera, and whole rendered
// frames at 1280x720 in an offscreen window (llvmpipe on CI: run it under `taskset -c 0,1`).
//   vordane_bench --benchmark_filter=Garage
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "BenchSupport.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

using namespace Platform;

constexpr double Step = 1.0 / 60.0;

struct OnlineProbe : Vordane::ConnectionProbe {
    void Start(const std::string&) override {}
    bool IsDone() const override { return true; }
    bool Succeeded() const override { return true; }
    std::string Error() const override { return {}; }
};

// The game headless (or with a window's renderer installed by the caller), no ad ever ready, a saved
// look on the shown car.
struct GarageRuntime : Bench::Game {
    explicit GarageRuntime(bool headless) : Bench::Game(LogLevel::Error, Settings(headless)) {
        prefs->SetInt("CarIndex", 1);
        prefs->SetInt("BoughtCar1", 1);
        prefs->SetFloat("H1", 0.8f), prefs->SetFloat("S1", 0.7f), prefs->SetFloat("V1", 0.9f);
        prefs->SetInt("IsNOn1", 1);
        prefs->SetInt("Wheel1", 7);
        prefs->SetFloat("Collapse1", -0.05f), prefs->SetFloat("Camber1", 0.3f);
    }
    // Online at once: the garage as a player with a connection sees it, no retry pop-up over it.
    static Vordane::GameSettings Settings(bool headless) {
        Vordane::GameSettings settings = Bench::Headless();
        settings.headless = headless;
        settings.connectionProbe = [] { return std::make_unique<OnlineProbe>(); };
        return settings;
    }
    Vordane::Menu::CarSelection* Cars() { return runtime.FindFirst<Vordane::Menu::CarSelection>(); }
};

double Millis(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The frames that build the garage and bring it alive (the first shows the saved car with its look).
void BM_GarageOpen(benchmark::State& state) {
    for (auto _ : state) {
        GarageRuntime game(true);
        game.runtime.LoadScene("Garage");
        const auto start = std::chrono::steady_clock::now();
        game.Frame(); // build, creation, every start: six models, the shown one's look
        game.Frame();
        state.SetIterationTime(Millis(start) / 1000.0);
        if (!game.Cars() || game.Cars()->Cars.size() != 6) state.SkipWithError("the garage has no roster");
    }
}
BENCHMARK(BM_GarageOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Heap allocations per frame. Arg 0: orbiting (a finger dragging across the car every frame);
// arg 1: browsing (the next car every frame, after one round so each model has started once), where
// the car's name and price labels take new texts; arg 2: the garage left alone.
void BM_GarageFrameAllocations(benchmark::State& state) {
    GarageRuntime game(true);
    game.runtime.LoadScene("Garage");
    for (int i = 0; i < 120; ++i) game.Frame();
    auto* cars = game.Cars();
    for (int i = 0; i < 6; ++i) {
        cars->SelectRight();
        game.Frame();
    }
    const bool browsing = state.range(0) == 1, idle = state.range(0) == 2;
    Vector2 finger{640, 360};
    if (!browsing && !idle) {
        game.input.TouchDown(0, finger);
        game.Frame();
    }
    uint64_t allocations = 0, stepAllocations = 0, frames = 0;
    for (auto _ : state) {
        game.input.NewFrame();
        const uint64_t beforeStep = Bench::AllocationCount();
        if (browsing) {
            cars->SelectRight();
        } else if (!idle) {
            finger.x = finger.x > 900 ? 400 : finger.x + 12;
            game.input.TouchMove(0, finger);
        }
        game.clock.Advance(Step);
        const uint64_t before = Bench::AllocationCount();
        game.runtime.RunFrame();
        allocations += Bench::AllocationCount() - before;
        stepAllocations += before - beforeStep;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    // The step itself (a browse: the hub's announcements and the labels' new texts).
    state.counters["allocs_per_step"] = double(stepAllocations) / double(frames);
}
BENCHMARK(BM_GarageFrameAllocations)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(240);

// Whole garage frames at 1280x720: arg 0 renders at the automatic scale, 100 at full resolution.
void BM_RenderGarage(benchmark::State& state) {
    Bench::GlTarget gl = Bench::OpenGl(1280, 720, int(state.range(0)), LogLevel::Error);
    if (!gl.renderer) {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    auto& window = gl.window;
    auto& renderer = gl.renderer;
    {
        GarageRuntime game(false);
        game.runtime.SetScreenSize(1280, 720);
        renderer->Install(game.runtime);
        game.runtime.LoadScene("Garage");
        for (int i = 0; i < 180; ++i) {
            game.Frame();
            window->Swap();
        }
        std::vector<double> millis;
        millis.reserve(1024);
        const double cpuStart = Bench::ProcessCpuSeconds();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            game.Frame();
            window->Swap();
            millis.push_back(Millis(start));
        }
        std::nth_element(millis.begin(), millis.begin() + ptrdiff_t(millis.size() / 2), millis.end());
        state.counters["median_ms"] = millis[millis.size() / 2];
        // The game's thread and the rasteriser's together, comparable with BM_RenderCity's.
        state.counters["cpu_ms"] = 1000.0 * (Bench::ProcessCpuSeconds() - cpuStart) / double(state.iterations());
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = renderer->Stats().drawCalls;
        state.counters["triangles"] = renderer->Stats().triangles;
        state.counters["scale"] = renderer->RenderScale();
        // One more frame, untimed, with the (costly) fragment count on: exact where times are noisy.
        renderer->SetCountFragments(Renderer::FragmentCount::Shaded);
        game.Frame();
        window->Swap();
        state.counters["fragments"] = renderer->Stats().fragments;
        renderer->Uninstall();
    }
}
BENCHMARK(BM_RenderGarage)->Arg(0)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
