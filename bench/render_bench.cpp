// Frames per second and draw calls of whole rendered frames at 1280x720 in an offscreen window (Mesa's
// llvmpipe where there is no GPU). Each iteration runs one frame of the runtime and presents it; the
// window keeps one frame in flight, so the rate is what a player would see.
//   taskset -c 0,1 vordane_bench --benchmark_filter=Render   (two cores)
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureFactory.h"
#include "platform/render/Window.h"

#include "Content/Showcase/ShowcaseScene.h"

namespace {

using namespace Platform;

constexpr int Width = 1280, Height = 720;

// One window and renderer for the whole run (the GL context outlives every scene).
using Gl = Bench::GlTarget;

// Argument: the 3D render scale in percent, 0 for automatic (moved with the frame time).
Gl& Context(int scalePercent) {
    static Gl gl;
    static int current = -1;
    if (current != scalePercent) {
        gl.renderer.reset();
        gl.window.reset();
        gl = Bench::OpenGl(Width, Height, scalePercent, LogLevel::Warning);
        current = scalePercent;
    }
    return gl;
}

// 5,000 city blocks of assorted sizes and ten colours under a camera looking across them.
void BuildStressScene(Scene& scene) {
    Random random(5000);
    auto box = MeshBuilder::Box({1, 1, 1});
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 10; ++i)
        materials.push_back(Material::Create(ShaderKind::Lit, Color::HSVToRGB(float(i) / 10.0f, 0.25f, 0.95f)));
    constexpr int Side = 71; // 71 x 71 lots, 5,000 of them used
    for (int i = 0; i < 5000; ++i) {
        const int x = i % Side, z = i / Side;
        const Vector3 size(random.Range(3.0f, 5.0f), random.Range(2.0f, 24.0f), random.Range(3.0f, 5.0f));
        GameObject& go = scene.CreateObject("Block");
        go.GetTransform().SetPosition({float(x - Side / 2) * 7.0f, size.y * 0.5f, float(z) * 7.0f});
        go.GetTransform().SetLocalScale(size);
        go.AddComponent<MeshRenderer>(box, materials[size_t(random.Range(0, 9))]);
    }
    auto ground = Material::Create(ShaderKind::Lit, Color::White());
    ground->SetMainTexture(TextureFactory::Checker(128, 2, Color32(190, 195, 205), Color32(170, 176, 188)));
    scene.CreateObject("Ground").AddComponent<MeshRenderer>(MeshBuilder::Plane(1200, 1200, 1, {300, 300}), ground);
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>().type = LightType::Directional;
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.farClipPlane = 800.0f;
    cam.GetTransform().SetPosition({-40, 45, -60});
    cam.GetTransform().LookAt({20, 0, 150});
}

void RunScene(benchmark::State& state, const SceneBuilder& build) {
    Gl& gl = Context(int(state.range(0)));
    if (!gl.renderer) {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    gl.window->UpdateScreenSize();
    ManualClock clock;
    Runtime runtime(clock);
    gl.renderer->Install(runtime);
    runtime.RegisterScene("Bench", build);
    runtime.LoadScene("Bench");
    // Build, first uploads, shader variants warmed up; 3 s for an automatic scale to settle.
    for (int i = 0; i < (state.range(0) == 0 ? 180 : 3); ++i) {
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
        gl.window->Swap();
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
        gl.window->Swap();
    }
    const RenderStats& stats = gl.renderer->Stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["instances"] = stats.instances;
    state.counters["scale"] = gl.renderer->RenderScale();
    // Two more frames, untimed, with the (costly) fragment counts on.
    for (const auto count : {Renderer::FragmentCount::Shaded, Renderer::FragmentCount::Rasterised}) {
        gl.renderer->SetCountFragments(count);
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
        gl.window->Swap();
        state.counters[count == Renderer::FragmentCount::Shaded ? "fragments" : "rasterised"] = gl.renderer->Stats().fragments;
    }
    gl.renderer->SetCountFragments(Renderer::FragmentCount::Off);
    gl.renderer->Uninstall();
    runtime.Shutdown();
}

void BM_RenderShowcase(benchmark::State& state) { RunScene(state, Vordane::BuildShowcaseScene); }
void BM_RenderStress5000Boxes(benchmark::State& state) { RunScene(state, BuildStressScene); }

BENCHMARK(BM_RenderShowcase)->Arg(0)->Arg(100)->Arg(70)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderStress5000Boxes)->Arg(0)->Arg(100)->Arg(70)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

namespace {

// What a frame costs with nothing in it: the clear, the sky, the scaled target's blit and the swap.
void BM_RenderEmptyFrame(benchmark::State& state) {
    const bool sky = state.range(1) != 0;
    RunScene(state, [sky](Scene& scene) {
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.AddComponent<Camera>().clearFlags = sky ? CameraClear::Sky : CameraClear::SolidColor;
    });
}
BENCHMARK(BM_RenderEmptyFrame)->Args({100, 0})->Args({70, 0})->Args({70, 1})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
