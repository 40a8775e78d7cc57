#include "platform/ui/UiSystem.h"

#include "platform/ui/UiAtlas.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Platform::Ui {

std::unique_ptr<UiSystem> UiSystem::Install(Runtime& runtime) {
    std::unique_ptr<UiSystem> ui(new UiSystem(runtime));
    runtime.SetService(ui.get());
    ui->inputHook_ = runtime.AddHook(FramePhase::Input, HookPriority::Default, [s = ui.get()] { s->ProcessInput(); });
    ui->layoutHook_ = runtime.AddHook(FramePhase::Layout, HookPriority::Default, [s = ui.get()] { s->Layout(); });
    // Canvases enabled before the service existed.
    for (Canvas* c : runtime.FindAll<Canvas>())
        if (c->IsActiveAndEnabled()) ui->RegisterCanvas(*c);
    return ui;
}

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime), router_([this](Vector2 p) { return Raycast(p); }),
      navigator_([this](Vector2 p) { return Raycast(p); }) {}

UiSystem::~UiSystem() {
    runtime_.RemoveHook(inputHook_);
    runtime_.RemoveHook(layoutHook_);
    if (runtime_.GetService<UiSystem>() == this) runtime_.SetService<UiSystem>(nullptr);
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) { std::erase(canvases_, Ref<Canvas>(&canvas)); }

void UiSystem::Layout() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c.IsNull(); });
    order_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) order_.push_back(c);
    }
    // Stable insertion sort: a handful of canvases, and std::stable_sort would allocate every frame.
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && order_[j - 1]->sortOrder > order_[j]->sortOrder; --j) std::swap(order_[j - 1], order_[j]);
    const uint32_t glyphs = UiAtlas::Shared().GlyphGeneration();
    LayoutPass::Run(order_, runtime_.GetTime().UnscaledDeltaTime(), drawList_, hits_);
    // A label that needed new glyphs may have emptied the glyph shelves under the labels laid out before
    // it in this pass, whose quads would then point at slots holding other glyphs for a frame (garbled
    // text, worst when a screen full of new texts opens): lay everything out once more.
    if (UiAtlas::Shared().GlyphGeneration() != glyphs) LayoutPass::Run(order_, 0.0f, drawList_, hits_);
    navigator_.AppendRing(drawList_);
}

void UiSystem::ProcessInput() {
    const Input* input = runtime_.GetService<Input>();
    if (!input) {
        if (!warnedNoInput_) Log::Warning("UI: no Input service; pointers and touches are not routed");
        warnedNoInput_ = true;
        return;
    }
    router_.Feed(*input);
    // Raycasts see the last layout, as the router's do.
    if (input->GetMouseButtonDown(0) || input->GetMouseButtonDown(1) || input->GetMouseButtonDown(2))
        navigator_.PointerPressed(Raycast(input->MousePosition()));
    for (int i = 0; i < input->TouchCount(); ++i) {
        const Touch& t = input->GetTouch(i);
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) navigator_.PointerPressed(Raycast(t.position));
    }
    // The navigator copies what it walks: a click may enable or disable canvases.
    navigator_.Feed(*input, runtime_.GetTime().UnscaledDeltaTime(), canvases_);
}

GameObject* UiSystem::Raycast(Vector2 screen) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled() || !ClipContains(it->clip, screen)) continue;
        if (it->rect.Contains(it->toLocal.Apply(screen))) return &g->GetGameObject();
    }
    return nullptr;
}

bool UiSystem::IsPointerOverControl(int pointerId) const {
    const Input* input = runtime_.GetService<Input>();
    if (!input) return false;
    if (pointerId < 0) return Raycast(input->MousePosition()) != nullptr;
    for (int i = 0; i < input->TouchCount(); ++i)
        if (input->GetTouch(i).fingerId == pointerId) return Raycast(input->GetTouch(i).position) != nullptr;
    return false;
}

} // namespace Platform::Ui
