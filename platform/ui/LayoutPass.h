#pragma once
// One frame's walk over the canvases: lays out every active box top-down, runs layout hooks,
// multiplies opacity groups down, advances graphic fades and control transitions, appends every
// visible graphic to the draw list in draw order (parents behind children, canvases by sort order)
// and records the raycast targets in the same order for hit testing.
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiTypes.h"

namespace Platform::Ui {

class Canvas;
class Graphic;
class RectTransform;

struct HitTarget {
    Ref<Graphic> graphic;
    Affine2D toLocal; // screen pixels to the graphic's box space
    Rect rect;        // the box, pivot at the origin
    ClipRect clip;    // screen pixels; width < 0: none
};

class LayoutPass {
public:
    // Canvases in draw order. dt: unscaled seconds for fades.
    static void Run(const std::vector<Canvas*>& canvases, float dt, DrawList2D& out, std::vector<HitTarget>& hits);

private:
    struct State {
        float alpha = 1.0f;
        bool blocks = true;
        bool interactable = true; // every opacity group above allows interaction
        ClipRect clip;
    };
    static void Visit(RectTransform& rt, const State& parent, float dt, DrawList2D& out, std::vector<HitTarget>& hits);
};

// A point inside a clip rect (any point when there is no clip).
inline bool ClipContains(const ClipRect& c, Vector2 p) {
    return c.width < 0 || (p.x >= float(c.x) && p.y >= float(c.y) && p.x < float(c.x + c.width) && p.y < float(c.y + c.height));
}

} // namespace Platform::Ui
