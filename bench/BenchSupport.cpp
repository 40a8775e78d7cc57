/*
 * Shared set-up and measurement for the benchmarks: game settings and assembly, an offscreen
 * render target, and figures from frame times and process CPU time.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>

namespace Bench {

using namespace Platform;

namespace {
// Runs while the assembly's arguments are evaluated, so the log level is already set when its
// constructor starts. The settings keep a plain pointer to the store.
Vordane::GameSettings Prepared(LogLevel logLevel, Vordane::GameSettings settings, PrefsStore& store) {
    Log::SetMinimumLevel(logLevel);
    settings.store = &store;
    return settings;
}
} // namespace

Vordane::GameSettings Headless() {
    Vordane::GameSettings settings;
    settings.ads.mode = Ads::AdsMode::None;
    return settings;
}

// Members initialise in declaration order, so `prefs` exists before it is dereferenced for
// `assembly`.
Game::Game(LogLevel logLevel, Vordane::GameSettings settings)
    : assembly(runtime, Prepared(logLevel, std::move(settings), *prefs)), input(assembly.Input()) {}

GlTarget OpenGl(int width, int height, int scalePercent, LogLevel logLevel, RendererSettings rendering) {
    // The final 0 keeps a driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetMinimumLevel(logLevel);
    GlTarget gl;
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    gl.window = Window::Open(settings); // antialiasing automatic: none under llvmpipe
    // Without a window both pointers stay null, so callers must check before rendering.
    if (!gl.window) return gl;
    rendering.renderScale = float(scalePercent) / 100.0f;
    gl.renderer = Renderer::Create(rendering);
    gl.window->UpdateScreenSize();
    return gl;
}

void ReportMeanAndP99(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros) sum += m;
    state.counters["mean_us"] = sum / double(micros.size());
    // With 200 samples the index is 198; with one it is 0.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

} // namespace Bench
