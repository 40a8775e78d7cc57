// A career level in the city as the game runs it: the headless frame during a level (judge, chain,
// obstacles, the autopilot driving, 30 traffic cars) beside the same city, car and traffic with the
// level taken away, and the work of loading a level: from the scene switch to the first countdown frame.
//   taskset -c 0 vordane_bench --benchmark_filter=Career
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Content/City/CityScene.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Game/Autopilot.h"
#include "Scripts/Services.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Label.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

constexpr float ThirtyCars = 30.0f / 160.0f; // of the city's traffic level 1
constexpr int BenchLevel = 12;                // gates, a bay between parked cars, cones, timed

struct CareerCity : Bench::Game {
    explicit CareerCity(const char* mode) : Bench::Game(LogLevel::Error) {
        prefs->SetString(Vordane::CurrentSceneKey, mode);
        prefs->SetInt(Vordane::LevelIdKey, BenchLevel);
        Vordane::SetTrafficLevel(runtime, ThirtyCars);
        Vordane::Game::AutopilotSwitch::Of(runtime).on = true;
    }
    void Load() { runtime.LoadScene(std::string(Vordane::CitySceneName)); }
    std::string Countdown() const {
        GameObject* go = runtime.Find("CountdownText");
        const auto* label = go && go->ActiveInHierarchy() ? go->GetComponent<Ui::Label>() : nullptr;
        return label ? std::string(label->Text()) : std::string();
    }
};

// `withLevel` false: the same city, car and traffic with the level taken away after the start (its
// objects, screen and autopilot off, the player holding the gas), so the difference is the level's own cost.
void Frames(benchmark::State& state, bool withLevel) {
    CareerCity city("Levels");
    city.Load();
    // Build, settle, the countdown, and the level under way.
    for (int i = 0; i < 300; ++i) city.Frame();
    if (!withLevel) {
        Vordane::Game::AutopilotSwitch::Of(city.runtime).on = false;
        for (const char* name : {"CareerLevels", "LevelScreen", "GuideArrow"})
            if (GameObject* go = city.runtime.Find(name)) go->SetActive(false);
        city.input.SetAxis("Vertical", 0.4f);
    }
    std::vector<double> micros;
    micros.reserve(100000);
    for (auto _ : state) {
        const auto start = Clock::now();
        city.Frame();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Bench::ReportMeanAndP99(state, micros);
    const auto* traffic = city.runtime.FindFirst<TrafficSystem>();
    state.counters["trafficCars"] = traffic ? traffic->ActiveCarCount() : 0;
}

void BM_CareerLevelFrameHeadless(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_CareerLevelFrameHeadless)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_CareerSameCityWithoutTheLevel(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_CareerSameCityWithoutTheLevel)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The work of a level load: the frame that builds the city with every level, then the frames until the
// countdown first shows (the car settling on its springs), each timed; the game time between them
// (the car falling the last centimetres) is not work.
void BM_CareerLevelLoad(benchmark::State& state) {
    double buildMs = 0.0, totalMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto city = std::make_unique<CareerCity>("Levels");
        state.ResumeTiming();
        city->Load();
        double work = 0.0;
        int n = 0;
        while (city->Countdown().empty() && n < 600) {
            const auto start = Clock::now();
            city->Frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (n == 0) buildMs += ms;
            work += ms;
            ++n;
        }
        totalMs += work;
        frames += n;
        state.PauseTiming();
        city.reset();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["build_ms"] = buildMs / runs;
    state.counters["toCountdown_ms"] = totalMs / runs;
    state.counters["frames"] = double(frames) / runs;
}
BENCHMARK(BM_CareerLevelLoad)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
