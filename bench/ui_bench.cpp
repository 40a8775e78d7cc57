// UI layout and draw-list fill for a busy garage-sized canvas, and the cost of changing text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocCounter.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// 200 controls on one canvas: 60 buttons with labels, 50 labels, 50 icons and panels, 20 sliders,
// 20 toggles, in nested rows as a garage screen has them.
struct UiScene {
    // Members are destroyed in reverse order, so the clock, which the runtime is constructed with,
    // has to stay declared before it and thus outlive it.
    ManualClock clock;
    Runtime runtime{clock};
    Input input;
    std::unique_ptr<UiSystem> ui;
    // Borrowed pointers to the two "Stat" labels of each row, 40 in all, usable only while the
    // loaded scene lives. Button texts and captions are not kept here.
    std::vector<Label*> labels;

    UiScene() {
        Screen::SetSize(1920, 1080);
        runtime.SetService(&input);
        ui = UiSystem::Install(runtime);
        // The builder captures `this` to fill `labels`, so the object must stay where it was
        // constructed.
        runtime.RegisterScene("Bench", [this](Scene& scene) {
            GameObject& canvas = CreateCanvas(scene, "Canvas");
            for (int row = 0; row < 20; ++row) {
                RectTransform& strip = CreateBox(canvas, "Row");
                // Rows are stacked from the top down in twentieths of the canvas height: row 0
                // spans 0.95 to 1.0, row 19 spans 0 to 0.05.
                strip.SetAnchors({0.0f, 1.0f - float(row + 1) / 20.0f}, {1.0f, 1.0f - float(row) / 20.0f});
                strip.sizeDelta = {0, 0};
                GameObject& r = strip.GetGameObject();
                for (int k = 0; k < 3; ++k) {
                    Button& b = CreateButton(r, "Button", "Buy " + std::to_string(row * 3 + k));
                    RectTransform::Of(b.GetGameObject())->Place({0.1f + 0.1f * float(k), 0.5f}, {0, 0}, {160, 48});
                }
                for (int k = 0; k < 2; ++k) {
                    Label& l = CreateLabel(r, "Stat", "Speed " + std::to_string(row * 10 + k) + " km/h", 28);
                    RectTransform::Of(l.GetGameObject())->Place({0.45f + 0.1f * float(k), 0.5f}, {0, 0}, {180, 48});
                    labels.push_back(&l);
                }
                CreateLabel(r, "Caption", "Row " + std::to_string(row), 24);
                Image& icon = CreateImage(r, "Icon", Color::Yellow(), Sprites::IconSprite(Icon::Coin));
                RectTransform::Of(icon.GetGameObject())->Place({0.65f, 0.5f}, {0, 0}, {40, 40});
                CreatePanel(r, "Panel");
                CreateImage(r, "Frame", Color(1, 1, 1, 0.3f), Sprites::RoundedOutline(16, 3), ImageType::Sliced);
                Slider& s = CreateSlider(r, "Slider", 0, 1, 0.5f);
                RectTransform::Of(s.GetGameObject())->Place({0.8f, 0.5f}, {0, 0}, {200, 40});
                Toggle& t = CreateToggle(r, "Toggle", row % 2 == 0, "On");
                RectTransform::Of(t.GetGameObject())->Place({0.95f, 0.5f}, {0, 0}, {120, 40});
            }
        });
        runtime.LoadScene("Bench");
        // Building and the first layouts happen here, so the benchmarks start from a canvas that
        // has already run and `labels` is filled.
        for (int i = 0; i < 3; ++i) Frame();
    }
    ~UiScene() {
        // The UI system goes while the runtime it was installed in is still alive. The input
        // service is then cleared because `input` is destroyed before `runtime`, which would
        // otherwise be left with a dangling pointer.
        ui.reset();
        runtime.SetService<Input>(nullptr);
    }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        input.NewFrame();
        runtime.RunFrame();
    }
};

// Layout of every box, transitions, and the draw list refilled: the per-frame cost of a static screen.
void BM_UiLayout200Controls(benchmark::State& state) {
    UiScene scene;
    // Taken after the scene is built, so setup allocations stay out of the average.
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        // Layout is called directly and the clock stands still, so no input or other runtime work
        // is in the time.
        scene.ui->Layout();
        benchmark::DoNotOptimize(scene.ui->DrawList().Vertices().data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(Bench::AllocationCount() - before) / double(state.iterations()));
    // Four vertices make a quad, so 4,000 vertices count as 1,000. The figures describe the list
    // left by the last iteration.
    state.counters["quads"] = double(scene.ui->DrawList().Vertices().size() / 4);
    state.counters["draw_commands"] = double(scene.ui->DrawList().Commands().size());
}
BENCHMARK(BM_UiLayout200Controls)->Unit(benchmark::kMicrosecond);

// A whole frame with two fingers held on the screen (input routing, hover, layout).
void BM_UiFrameWithTwoTouches(benchmark::State& state) {
    UiScene scene;
    // Both fingers go down once, before timing, and are never lifted, so they stay held through
    // each measured frame.
    scene.input.TouchDown(0, {200, 540});
    scene.input.TouchDown(1, {1700, 300});
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_UiFrameWithTwoTouches)->Unit(benchmark::kMicrosecond);

// 40 labels whose text changes every frame (speed, timers): text layout and glyph lookups.
void BM_UiLayoutChangingText(benchmark::State& state) {
    UiScene scene;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        // Neighbouring labels differ by one and each moves on by one per tick: label 0 shows 1
        // then 2, label 39 shows 40 then 41. The wrap from 299 to 0 still changes the text, so no
        // iteration sets the same string again. Composing the strings is part of the measured
        // time.
        for (size_t i = 0; i < scene.labels.size(); ++i)
            scene.labels[i]->SetText("Speed " + std::to_string((tick + int(i)) % 300) + " km/h");
        scene.ui->Layout();
    }
}
BENCHMARK(BM_UiLayoutChangingText)->Unit(benchmark::kMicrosecond);

} // namespace
