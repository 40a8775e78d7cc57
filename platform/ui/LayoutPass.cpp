/*
 * Walks each canvas's tree depth first, computing a box before visiting anything below it.
 * Opacity, input switches and clip travel down by value in State, so changes made for one branch
 * never reach its siblings. On each object the order is groups, hooks, clip, controls, then
 * graphics, since later steps read what earlier ones set.
 */
#include "platform/ui/LayoutPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutHook.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectClip.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {
namespace {

// Negative width means no clip, so the other rect wins. Rects that don't meet must give width 0,
// not a negative one: spans 0..100 and 150..200 give 100 - 150 = -50, held at 0, or nothing would
// be clipped.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    if (a.width < 0) return b;
    if (b.width < 0) return a;
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rounds outwards so that partly covered pixels stay inside: 10.4..20.2 becomes 10..21, width 11.
ClipRect ToClip(const Rect& r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    return {x0, y0, std::max(0, int(std::ceil(r.XMax())) - x0), std::max(0, int(std::ceil(r.YMax())) - y0)};
}

} // namespace

void LayoutPass::Run(const std::vector<Canvas*>& canvases, float dt, DrawList2D& out, std::vector<HitTarget>& hits) {
    out.Clear();
    out.SetClip({});
    hits.clear();
    for (Canvas* canvas : canvases) {
        GameObject& go = canvas->GetGameObject();
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) rt = &go.AddComponent<RectTransform>();
        rt->ComputeAsRoot(*canvas, Screen::Width(), Screen::Height());
        Visit(*rt, State{}, dt, out, hits);
    }
    out.SetClip({});
}

void LayoutPass::Visit(RectTransform& rt, const State& parent, float dt, DrawList2D& out, std::vector<HitTarget>& hits) {
    const RectTransform::Parts& parts = rt.RefreshParts();
    State state = parent;
    if (OpacityGroup* g = parts.group; g && g->IsActiveAndEnabled()) {
        const float alpha = std::isfinite(g->alpha) ? Math::Clamp01(g->alpha) : 1.0f;
        // Under a parent at 0.5, a group at 0.5 gives 0.25, or 0.5 when it ignores its parents.
        // The clip is inherited either way.
        if (g->ignoreParentGroups) {
            state.alpha = alpha;
            state.blocks = g->blocksRaycasts;
            state.interactable = g->interactable;
        } else {
            state.alpha *= alpha;
            state.blocks = state.blocks && g->blocksRaycasts;
            state.interactable = state.interactable && g->interactable;
        }
    }
    // Hooks run before the children are computed below, so boxes they change take effect in this
    // same walk.
    for (const auto& [component, hook] : parts.hooks)
        if (component->IsActiveAndEnabled()) hook->OnUiLayout();
    if (RectClip* clip = parts.clip; clip && clip->IsActiveAndEnabled()) state.clip = Intersect(state.clip, ToClip(rt.ScreenRect()));
    for (Selectable* s : parts.selectables)
        if (s->IsActiveAndEnabled()) s->RefreshTransition(state.interactable);

    const bool clippedAway = state.clip.width == 0 || state.clip.height == 0;
    if (!parts.graphics.empty()) {
        Affine2D toLocal;
        const bool invertible = rt.LocalToScreen().Inverse(toLocal);
        for (Graphic* g : parts.graphics) {
            if (!g->IsActiveAndEnabled()) continue;
            g->AdvanceFades(dt);
            // Recorded before the alpha test, so a fully transparent graphic still takes hits.
            // Without an inverse a pointer can't be mapped into the box.
            if (g->raycastTarget && state.blocks && invertible && !clippedAway)
                hits.push_back({Ref<Graphic>(g), toLocal, rt.LocalRect(), state.clip});
            Color color = g->color * g->Tint();
            color.a *= g->FadeAlpha() * state.alpha;
            if (color.a <= 0.0f || clippedAway) continue;
            out.SetClip(state.clip);
            g->Populate(out, {rt, color, rt.CanvasScale()});
        }
    }

    const Transform& t = rt.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        if (!t.GetChild(i)->GetGameObject().ActiveInHierarchy()) continue;
        RectTransform* crt = rt.ChildRect(i);
        if (!crt) continue; // not a UI object: its subtree is not drawn
        // The child needs this object's finished frame.
        crt->Compute(rt.AsFrame());
        Visit(*crt, state, dt, out, hits);
    }
}

} // namespace Platform::Ui
