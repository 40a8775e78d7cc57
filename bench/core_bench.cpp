// Frame loop, routines and events under load.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace {

using namespace Platform;

// At 1/60 s each visit adds 1.5 to the angle. The body is that small so that frame time is mostly
// the cost of reaching the component.
struct Spinner final : Component {
    float angle = 0.0f;
    void Update() override { angle += GetTime().DeltaTime() * 90.0f; }
};

struct Idle final : Component {}; // never visited per frame

struct Waiter final : Component {
    int resumes = 0;
    // The loop has no exit, so a routine started once stays alive for the whole run and is resumed
    // without being created again.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

// 10,000 updating components (and as many idle ones, which must cost nothing) on 1,000 objects.
void BM_FrameWith10000Components(benchmark::State& state) {
    ManualClock clock;
    Runtime runtime(clock);
    runtime.RegisterScene("Load", [](Scene& scene) {
        for (int i = 0; i < 1000; ++i) {
            GameObject& go = scene.CreateObject("Object");
            for (int k = 0; k < 10; ++k) {
                go.AddComponent<Spinner>();
                go.AddComponent<Idle>();
            }
        }
    });
    runtime.LoadScene("Load");
    // The scene is built inside a frame rather than by LoadScene, so these untimed frames keep
    // construction and first-use allocations out of the count taken below.
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
    }
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(Bench::AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_FrameWith10000Components)->Unit(benchmark::kMicrosecond);

// Cost of one routine resume: 1,000 routines waiting a frame each, per frame.
void BM_RoutineResume(benchmark::State& state) {
    ManualClock clock;
    Runtime runtime(clock);
    runtime.RegisterScene("Load", [](Scene& scene) { scene.CreateObject("Host").AddComponent<Waiter>(); });
    runtime.LoadScene("Load");
    clock.Advance(1.0 / 60.0);
    // This frame builds the scene. Without it FindFirst would have no Waiter to return for the
    // line that dereferences it.
    runtime.RunFrame();
    auto* waiter = runtime.FindFirst<Waiter>();
    // All the routines share one component, so its counter rises by 1,000 a frame. They start
    // before the allocation count is read, which leaves their creation out of the result.
    for (int i = 0; i < 1000; ++i) waiter->StartRoutine(waiter->Loop());
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
    }
    // Items are resumes, so the reported rate also carries the fixed cost of the frame, spread
    // over 1,000 of them.
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(Bench::AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

void BM_EventRaise10Listeners(benchmark::State& state) {
    Event<int> event;
    int sum = 0;
    // Each listener holds just a reference to sum, so one Raise(1) adds 10. DoNotOptimize keeps
    // that result from being discarded.
    for (int i = 0; i < 10; ++i) event.Add([&sum](int v) { sum += v; });
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        event.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs_per_raise"] =
        benchmark::Counter(double(Bench::AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_EventRaise10Listeners);

} // namespace
