// The city scene as the game runs it: a headless frame of logic and physics with the player's car
// and the traffic living round it (mean and 99th percentile per frame; traffic cars in all and within
// 150 m of the player's car on average), whole rendered frames at 1280x720, and the intervals between
// frames shown at the 60 fps cap over a minute's drive.
//   taskset -c 0 vordane_bench --benchmark_filter=CityFrame      (one core; CityFrameHeadlessMode: free
//                                                                 ride beside online)
//   taskset -c 0,1 vordane_bench --benchmark_filter=RenderCity   (two cores; RenderCityMode: free ride
//                                                                 beside online)
//   taskset -c 0,1 vordane_bench --benchmark_filter=CityPacing   (two cores, two minutes)
//   valgrind --tool=callgrind vordane_bench --benchmark_filter=CallgrindCity   (instructions, ~6 min)
//   taskset -c 0,1 vordane_bench --benchmark_filter=RenderCity/100   (against RenderCityDrifting/100:
//   the same drive with all four wheels laying skid marks and smoke)
// The rendered frames are bound by llvmpipe's per-fragment work; the fragment counts are exact and
// repeatable, the times are not: on a shared machine they drift by up to twice over minutes, so
// compare two builds back to back, a few rounds each (or at once on two separate core pairs).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "FramePhases.h"
#include "app/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "Content/City/CityScene.h"
#include "Saves/SaveKeys.h"
#include "Scripts/FreeRide/SkidMarks.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/traffic/TrafficSystem.h"

namespace {

using namespace Platform;

using Bench::ProcessCpuSeconds;

// Everything a run of the game installs, on a manual clock.
struct CityRuntime : Bench::Game {
    // `mode`: the saved mode the city opens in (none: the career's, as on a first launch).
    explicit CityRuntime(bool headless, const char* mode = nullptr) : Bench::Game(LogLevel::Warning, Settings(headless)) {
        if (mode) prefs->SetString(Vordane::CurrentSceneKey, mode);
        runtime.LoadScene(std::string(Vordane::CitySceneName));
    }
    static Vordane::GameSettings Settings(bool headless) {
        Vordane::GameSettings settings = Bench::Headless();
        settings.headless = headless;
        return settings;
    }
};

// Traffic cars within 150 m of the player's car: what the player sees of the city's life.
int TrafficNearPlayer(const Runtime& runtime) {
    const auto* traffic = runtime.FindFirst<TrafficSystem>();
    const VehicleController2017* car = PlayerCar::Of(runtime).Get();
    if (!traffic || !car) return 0;
    const Vector3 at = car->GetTransform().Position();
    int near = 0;
    for (int i = 0; i < traffic->CarCount(); ++i)
        near += traffic->CarObject(i) && Vector3::Distance(traffic->CarPosition(i), at) < 150.0f;
    return near;
}

// Every wheel of the player's car skids whatever its slip: four trails and four smoke puffs the whole
// drive, the most a slide can lay.
void SkidAllWheels(const Runtime& runtime) {
    VehicleController2017* car = PlayerCar::Of(runtime).Get();
    if (!car) return;
    std::vector<Vordane::SkidMarks*> wheels;
    car->GetGameObject().GetComponentsInChildren(wheels);
    for (Vordane::SkidMarks* wheel : wheels) wheel->onSlip = wheel->offSlip = -1.0f;
}

void CityFrameHeadless(benchmark::State& state, const char* mode, bool drifting = false) {
    CityRuntime city(true, mode);
    for (int i = 0; i < 120; ++i) city.Frame(); // build, settle, traffic under way
    city.input.SetAxis("Vertical", 1.0f);       // the player drives off
    if (drifting) SkidAllWheels(city.runtime);
    std::vector<double> micros;
    micros.reserve(100000);
    double nearSum = 0.0;
    int nearSamples = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        city.Frame();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (micros.size() % 60 == 0) {
            state.PauseTiming();
            nearSum += TrafficNearPlayer(city.runtime);
            ++nearSamples;
            state.ResumeTiming();
        }
    }
    Bench::ReportMeanAndP99(state, micros);
    const auto* traffic = city.runtime.FindFirst<TrafficSystem>();
    state.counters["trafficCars"] = traffic ? traffic->ActiveCarCount() : 0;
    state.counters["trafficNear150m"] = nearSamples ? nearSum / nearSamples : TrafficNearPlayer(city.runtime);
}
void BM_CityFrameHeadless(benchmark::State& state) { CityFrameHeadless(state, nullptr); }
void BM_CityFrameHeadlessDrifting(benchmark::State& state) { CityFrameHeadless(state, nullptr, true); }
BENCHMARK(BM_CityFrameHeadlessDrifting)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_CityFrameHeadless)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);
// Free ride (0) beside the online mode (1), whose names change cars as the player drives.
void BM_CityFrameHeadlessMode(benchmark::State& state) { CityFrameHeadless(state, state.range(0) == 0 ? "City" : "Online"); }
BENCHMARK(BM_CityFrameHeadlessMode)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void RenderCity(benchmark::State& state, int scalePercent, const char* mode, bool drifting = false, int width = 1280,
                int height = 720) {
    Bench::GlTarget gl = Bench::OpenGl(width, height, scalePercent, LogLevel::Warning); // 0: automatic, with the frame time
    if (!gl.renderer) {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    auto& window = gl.window;
    auto& renderer = gl.renderer;
    {
        CityRuntime city(true, mode); // silent audio; the UI still draws over the 3D view
        window->UpdateScreenSize();    // the screen's size is the runtime's: the new one starts at the default
        renderer->Install(city.runtime);
        // Build, first uploads, the car settled and the camera placed; 3 s for an automatic scale to settle.
        for (int i = 0; i < (scalePercent == 0 ? 180 : 60); ++i) {
            city.Frame();
            window->Swap();
        }
        city.input.SetAxis("Vertical", 1.0f);
        if (drifting) SkidAllWheels(city.runtime);
        // The median frame as well: on a shared machine it moves less than the mean.
        std::vector<double> millis;
        millis.reserve(4096);
        const double cpuStart = ProcessCpuSeconds();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            city.Frame();
            window->Swap();
            millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(millis.begin(), millis.begin() + ptrdiff_t(millis.size() / 2), millis.end());
        state.counters["median_ms"] = millis[millis.size() / 2];
        state.counters["cpu_ms"] = 1000.0 * (ProcessCpuSeconds() - cpuStart) / double(state.iterations());
        const RenderStats& stats = renderer->Stats();
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
        state.counters["scale"] = renderer->RenderScale();
        // Two more frames, untimed, with the (costly) fragment counts on.
        renderer->SetCountFragments(Renderer::FragmentCount::Shaded);
        city.Frame();
        window->Swap();
        state.counters["fragments"] = renderer->Stats().fragments;
        renderer->SetCountFragments(Renderer::FragmentCount::Rasterised);
        city.Frame();
        window->Swap();
        state.counters["rasterised"] = renderer->Stats().fragments;
        state.counters["occluded"] = renderer->Stats().occluded;
        renderer->Uninstall();
    }
}
void BM_RenderCity(benchmark::State& state) { RenderCity(state, int(state.range(0)), nullptr); }
void BM_RenderCityDrifting(benchmark::State& state) { RenderCity(state, int(state.range(0)), nullptr, true); }
// A fixed number of frames, so every build and scale draws the same ten seconds of driving.
BENCHMARK(BM_RenderCityDrifting)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_RenderCity)->Arg(0)->Arg(100)->Arg(70)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(600);
// Full HD at a fixed scale, where the pixels' shading is most of the frame.
void BM_RenderCityFullHd(benchmark::State& state) { RenderCity(state, int(state.range(0)), nullptr, false, 1920, 1080); }
BENCHMARK(BM_RenderCityFullHd)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(600);
// The same at scale 1 for a few frames, to run under valgrind --tool=callgrind: instruction counts do
// not drift with the machine's load, so two builds' CPU-side work (ours, the driver's vertex and
// binning work) compares exactly. Not for shader changes: the rasteriser's wide loads, gathers and
// texture fetches cost far more time than their count says (a change that cut the rasteriser's time
// by 11% cut its instructions by 3%).
BENCHMARK(BM_RenderCity)->Name("BM_CallgrindCityFrames")->Arg(100)->UseRealTime()->Iterations(20);

// Free ride (0) beside the online mode (1) at scale 1: the named cars' labels, the drivers count and
// the other objects of a mode, on the same drive.
void BM_RenderCityMode(benchmark::State& state) { RenderCity(state, 100, state.range(0) == 0 ? "City" : "Online"); }
BENCHMARK(BM_RenderCityMode)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// A minute of driving at the window loop's 60 fps cap; the interval between two frames shown is what
// the player sees. Arg 1 paces as the app does (finish, sleep to the deadline, present); arg 0 is the
// loop before that (present, then sleep off the period), for comparison. The offscreen driver never
// waits for a frame to be drawn when presenting, but a window's software swap does: arg 0 waits for it
// after presenting to be the same. Counters late_<phase>_ms: where the time of the frames shown more
// than 18 ms after the one before went, on average (present: finishing the drawing, and the sleep);
// VORDANE_PACING_FRAMES=1 prints each of them with its frame number to stderr.
void BM_CityPacing(benchmark::State& state) {
    Bench::GlTarget gl = Bench::OpenGl(1280, 720, 0, LogLevel::Warning);
    if (!gl.renderer) {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    using Clock = std::chrono::steady_clock;
    constexpr double Period = 1.0 / 60.0;
    const bool paced = state.range(0) == 1;
    Window& window = *gl.window;
    Renderer& renderer = *gl.renderer;
    {
        CityRuntime city(true);
        renderer.Install(city.runtime);
        for (int i = 0; i < 180; ++i) { // build, first uploads, the automatic scale settled
            city.Frame();
            window.Swap();
        }
        city.input.SetAxis("Vertical", 1.0f);
        Vordane::App::FramePacer pacer(Period);
        std::vector<double> intervals;
        intervals.reserve(4096);
        Bench::FramePhases phases(city.runtime);
        Bench::FramePhases::Ms late{};
        int lateFrames = 0, frame = 0;
        const bool printLate = std::getenv("VORDANE_PACING_FRAMES") != nullptr;
        Clock::time_point next = Clock::now(), shown = next;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            phases.Begin();
            city.Frame();
            phases.AfterFrame();
            if (paced) {
                renderer.ReportFrameWork(pacer.FinishAndPresent(window, start));
            } else {
                window.Swap();
                window.Finish();
                renderer.ReportFrameWork(std::chrono::duration<float>(Clock::now() - start).count());
            }
            const Clock::time_point now = Clock::now();
            phases.End();
            const double interval = std::chrono::duration<double, std::milli>(now - shown).count();
            intervals.push_back(interval);
            shown = now;
            if (interval > 18.0 && frame > 0) {
                ++lateFrames;
                for (size_t i = 0; i < late.size(); ++i) late[i] += phases.Last()[i];
                if (printLate)
                    Bench::FramePhases::Print(stderr, ("frame " + std::to_string(frame)).c_str(), interval, phases.Last());
            }
            ++frame;
            if (!paced) {
                next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Period));
                if (next > now)
                    std::this_thread::sleep_until(next);
                else
                    next = now;
            }
        }
        intervals.erase(intervals.begin()); // from the warm-up's last frame
        std::sort(intervals.begin(), intervals.end());
        const auto at = [&intervals](double q) { return intervals[std::min(intervals.size() - 1, size_t(q * double(intervals.size())))]; };
        state.counters["median_ms"] = at(0.5);
        state.counters["p01_ms"] = at(0.01);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = intervals.back();
        state.counters["over18ms"] = double(intervals.end() - std::upper_bound(intervals.begin(), intervals.end(), 18.0));
        state.counters["scale"] = renderer.RenderScale();
        for (size_t i = 0; i < late.size(); ++i)
            state.counters["late_" + std::string(Bench::FramePhases::Names[i]) + "_ms"] =
                lateFrames ? late[i] / lateFrames : 0.0;
        renderer.Uninstall();
    }
}
BENCHMARK(BM_CityPacing)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3600);

} // namespace
