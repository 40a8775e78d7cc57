// The default city: laying it out, and building its scene objects headless (no GL context, no
// physics service: renderers and colliders only hold data). Both sit inside the game's start-up, so
// together they should stay well under 150 ms in Release.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/city/CityBuilder.h"
#include "platform/city/CityLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

using namespace Platform;

void BM_CityGenerateLayout(benchmark::State& state) {
    CitySettings settings;
    size_t lanes = 0, buildings = 0;
    for (auto _ : state) {
        CityLayout city = GenerateCityLayout(settings);
        lanes = city.traffic.lanes.size();
        buildings = city.buildings.size();
        benchmark::DoNotOptimize(city);
        ++settings.seed;
    }
    state.counters["lanes"] = double(lanes);
    state.counters["buildings"] = double(buildings);
}

// One scene per iteration: generate, build inside the scene's build, bring it alive, unload.
// Argument 1: with the physics service, which turns every collider into a Bullet object as the
// scene comes alive.
void BM_CityGenerateAndBuild(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Warning);
    ManualClock clock;
    Runtime runtime(clock);
    std::unique_ptr<PhysicsSystem> physics;
    if (state.range(0) == 1) physics = PhysicsSystem::Install(runtime);
    CityBuildStats stats;
    runtime.RegisterScene("City", [&](Scene& scene) { BuildCity(scene, GenerateCityLayout(CitySettings{}), &stats); });
    runtime.RegisterScene("Empty", [](Scene&) {});
    for (auto _ : state) {
        runtime.LoadScene("City");
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
        state.PauseTiming();
        runtime.LoadScene("Empty");
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
        state.ResumeTiming();
    }
    state.counters["triangles"] = stats.triangles;
    state.counters["objects"] = stats.objects;
    state.counters["meshes"] = stats.meshes;
    state.counters["colliders"] = stats.colliders;
    runtime.Shutdown();
    physics.reset();
}

BENCHMARK(BM_CityGenerateLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityGenerateAndBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
