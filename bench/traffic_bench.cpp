// Traffic on a hand-made grid, headless with physics: 30 cars (kinematic bodies, forward rays) on a
// 4 x 4 grid of signalled junctions, among static block buildings on a ground box; and the cars kept
// round a parked focus on an 8 x 8 grid. Measured after
// 10 s of warm-up, so queues and phases are in steady state. Counters: µs of the whole runtime frame
// per fixed step and per 60 Hz frame (traffic + physics + the rest of the loop), µs of the traffic
// system's own fixed update per step, and heap allocations per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/GridNetwork.h"
#include "platform/traffic/TrafficSystem.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

struct City {
    ManualClock clock;
    Runtime runtime{clock};
    Clock::time_point stepStart;
    double trafficSeconds = 0.0;
    int trafficSteps = 0;
    std::unique_ptr<PhysicsSystem> physics;
    TrafficSystem* traffic = nullptr;

    // `focus`: a car-sized box parked in a street at the middle of a larger grid, which the cars live
    // round at the default density (at most `cars`).
    explicit City(int cars, bool focus = false) {
        // Registered before physics, so these hooks run before its step: frame start → end of the
        // fixed updates is the traffic system's share.
        runtime.AddHook(FramePhase::Input, [this] { stepStart = Clock::now(); });
        runtime.AddHook(FramePhase::FixedStep, [this] {
            trafficSeconds += std::chrono::duration<double>(Clock::now() - stepStart).count();
            ++trafficSteps;
            stepStart = Clock::now();
        });
        physics = PhysicsSystem::Install(runtime);
        GridNetworkSpec spec;
        spec.columns = spec.rows = focus ? 8 : 4;
        auto network = std::make_shared<RoadNetwork>(BuildGridNetwork(spec));
        runtime.RegisterScene("City", [this, cars, network, spec, focus](Scene& s) {
            GameObject& ground = s.CreateObject("Ground");
            ground.GetTransform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>(Vector3(800.0f, 1.0f, 800.0f));
            // Four buildings per block, set back from the streets.
            const float half = spec.blockSize * 0.5f;
            for (int bx = 0; bx < spec.columns - 1; ++bx)
                for (int bz = 0; bz < spec.rows - 1; ++bz)
                    for (int q = 0; q < 4; ++q) {
                        const float first = -0.5f * float(spec.columns - 2);
                        const Vector3 c((first + float(bx)) * spec.blockSize + (q % 2 ? 1 : -1) * half * 0.5f, 8.0f,
                                        (first + float(bz)) * spec.blockSize + (q / 2 ? 1 : -1) * half * 0.5f);
                        GameObject& b = s.CreateObject("Building");
                        b.GetTransform().SetPosition(c);
                        b.AddComponent<BoxCollider>(Vector3(half * 0.8f, 16.0f, half * 0.8f));
                    }
            traffic = &s.CreateObject("Traffic").AddComponent<TrafficSystem>();
            traffic->settings.carsAmount = cars;
            traffic->SetNetwork(network);
            if (focus) {
                GameObject& parked = s.CreateObject("Parked");
                parked.GetTransform().SetPosition({spec.blockSize * 0.5f, 0.7f, -1.75f});
                parked.GetTransform().SetRotation(Quaternion::LookRotation(Vector3::Right()));
                auto& body = parked.AddComponent<RigidBody>();
                body.SetMass(1300.0f);
                parked.AddComponent<BoxCollider>(Vector3(1.8f, 1.4f, 4.2f));
                traffic->SetFocus(&body);
            }
        });
        runtime.LoadScene("City");
        Frame(0.02);
        for (int i = 0; i < 500; ++i) Frame(0.02); // 10 s of warm-up
    }
    ~City() { physics.reset(); }

    void Frame(double dt) {
        clock.Advance(dt);
        runtime.RunFrame();
    }
};

void Run(benchmark::State& state, double frameSeconds, bool focus = false) {
    Log::SetMinimumLevel(LogLevel::Error);
    City city(int(state.range(0)), focus);
    city.trafficSeconds = 0.0;
    city.trafficSteps = 0;
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        city.Frame(frameSeconds);
        allocations += Bench::AllocationCount() - before;
        ++frames;
    }
    const int steps = std::max(1, city.trafficSteps);
    state.counters["cars"] = double(city.traffic->ActiveCarCount());
    state.counters["us_per_car_step"] = city.trafficSeconds * 1e6 / steps / std::max(1, city.traffic->ActiveCarCount());
    state.counters["traffic_us_per_step"] = city.trafficSeconds * 1e6 / steps;
    state.counters["steps_per_frame"] = double(city.trafficSteps) / double(std::max<int64_t>(1, frames));
    state.counters["allocs_per_step"] = double(allocations) / steps;
    Log::SetMinimumLevel(LogLevel::Info);
}

// One runtime frame with exactly one fixed step: the cost of a step.
void BM_TrafficFixedStep(benchmark::State& state) { Run(state, 0.02); }
// Frames of a 60 Hz display (about 0.83 fixed steps each).
void BM_TrafficFrame60Hz(benchmark::State& state) { Run(state, 1.0 / 60.0); }

// Round a parked focus on an 8 x 8 grid, at the default density (at most 200 cars).
void BM_TrafficFocusFixedStep(benchmark::State& state) { Run(state, 0.02, true); }

BENCHMARK(BM_TrafficFixedStep)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrafficFrame60Hz)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrafficFocusFixedStep)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
