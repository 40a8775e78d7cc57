#pragma once
// What several benchmarks set up the same way: an offscreen GL window with a renderer, and the mean
// and 99th percentile of per-frame times.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace Bench {

struct GlTarget {
    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::Renderer> renderer; // null when there is no GL ES 3 context
};
// A width x height window on SDL's offscreen driver (never a visible one unless the caller's
// environment names another) and a renderer at scalePercent of it (0: automatic), the screen size
// set from the window. `logLevel` quietens the log first.
GlTarget OpenGl(int width, int height, int scalePercent, Platform::LogLevel logLevel);

// Counters "mean_us" and "p99_us" of per-frame microseconds (sorted in place).
void ReportMeanAndP99(benchmark::State& state, std::vector<double>& micros);

} // namespace Bench
