#pragma once
// What several benchmarks set up the same way: the game headless on a manual clock, an offscreen GL
// window with a renderer, and the mean and 99th percentile of per-frame times.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Assembly/GameAssembly.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace Bench {

// Headless, no ad ever ready.
Vordane::GameSettings Headless();

// The game as the app assembles it, on a manual clock and a store in memory, the log cut to `logLevel`
// first. A caller that renders installs its renderer on `runtime`.
struct Game {
    Platform::ManualClock clock;
    Platform::Runtime runtime{clock};
    std::unique_ptr<Platform::PrefsStore> prefs = Platform::PrefsStore::InMemory();
    Vordane::GameAssembly assembly;
    Platform::Input& input;

    explicit Game(Platform::LogLevel logLevel, Vordane::GameSettings settings = Headless());
    void Frame(double step = 1.0 / 60.0) {
        input.NewFrame();
        clock.Advance(step);
        runtime.RunFrame();
    }
};

struct GlTarget {
    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::Renderer> renderer; // null when there is no GL ES 3 context
};
// A width x height window on SDL's offscreen driver (never a visible one unless the caller's
// environment names another) and a renderer at scalePercent of it (0: automatic), the screen size
// set from the window. `logLevel` quietens the log first.
GlTarget OpenGl(int width, int height, int scalePercent, Platform::LogLevel logLevel,
                Platform::RendererSettings rendering = {});

// Counters "mean_us" and "p99_us" of per-frame microseconds (sorted in place).
void ReportMeanAndP99(benchmark::State& state, std::vector<double>& micros);

// CPU seconds of the whole process: the game's thread and the software rasteriser's. A busy machine
// disturbs it far less than the wall clock.
double ProcessCpuSeconds();

} // namespace Bench
