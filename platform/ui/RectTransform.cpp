/*
 * Turns anchors, pivot, position and size into a box around the pivot and a matrix from that box
 * to screen pixels. Compute needs the parent's finished Frame: the layout walk supplies it from
 * above, while LayoutNow climbs to the root through FrameOf and computes the chain on the way
 * back. Corner, rect and point queries read the last computed result. The Transform is kept in
 * step both ways, with positions written to it and outside moves taken back into anchoredPosition.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutHook.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectClip.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

void RectTransform::Place(Vector2 p, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = p;
    anchoredPosition = position;
    sizeDelta = size;
}

// The arguments are insets from the parent's edges, hence the minus signs on right and top. Left
// 10 and right 20 give sizeDelta.x = -30, so an 800 wide parent yields a 770 wide box.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

// Moves the lower left corner and keeps the upper right one. With pivot 0.5, a delta of 10 takes
// 10 off the size and shifts the position by 5, so the far edge changes by 5 - 5 = 0.
void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 delta = offset - OffsetMin();
    sizeDelta -= delta;
    anchoredPosition += Vector2::Scale(delta, Vector2::One() - pivot);
}

// The mirror case: the size grows by the delta, and the pivot's share of it goes into the position
// to hold the lower left corner still.
void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 delta = offset - OffsetMax();
    sizeDelta += delta;
    anchoredPosition += Vector2::Scale(delta, pivot);
}

// The anchors already contribute their spread, so only the rest is stored: for size 200 in an 800
// wide parent with anchors 0.25 and 0.75, sizeDelta is 200 - 400 = -200. Without a parent box the
// screen size in pixels stands in.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    axis = axis == 0 ? 0 : 1;
    Vector2 parentSize{float(Screen::Width()), float(Screen::Height())};
    if (Transform* parent = GetTransform().Parent())
        if (auto* prt = Of(parent->GetGameObject())) parentSize = prt->Size();
    sizeDelta[axis] = size - parentSize[axis] * (anchorMax[axis] - anchorMin[axis]);
}

// All four corners are needed, since rotation or a negative scale can make any of them the
// extreme.
Rect RectTransform::ScreenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    Vector2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = Vector2::Min(lo, c[i]);
        hi = Vector2::Max(hi, c[i]);
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::CanvasRect() const {
    const Rect r = ScreenRect();
    // A scale of zero or less counts as 1, which avoids dividing by zero.
    const float s = canvasScale_ > 0.0f ? canvasScale_ : 1.0f;
    return {r.x / s, r.y / s, r.width / s, r.height / s};
}

void RectTransform::GetScreenCorners(Vector2 (&c)[4]) const {
    const Rect& r = rect_;
    c[0] = toScreen_.Apply(r.Min());
    c[1] = toScreen_.Apply({r.XMax(), r.y});
    c[2] = toScreen_.Apply(r.Max());
    c[3] = toScreen_.Apply({r.x, r.YMax()});
}

// Returns false and leaves local untouched when the matrix has no inverse, as with a zero scale.
bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Affine2D inverse;
    if (!toScreen_.Inverse(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && rect_.Contains(local);
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    // Keeps climbing after a match, so the topmost canvas wins over nested ones.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::Compute(const Frame& parent) {
    Transform& t = GetTransform();
    const Vector3 current = t.LocalPosition();
    // Someone moved the Transform since the last layout: take the move into the anchored position.
    if (synced_ && (current.x != writtenPosition_.x || current.y != writtenPosition_.y))
        anchoredPosition += Vector2(current.x - writtenPosition_.x, current.y - writtenPosition_.y);
    // Tested after the Transform's move is taken in, so a bad x or y from there is caught too. One
    // bad value resets all five, leaving an empty box at the parent's centre.
    if (!Finite(anchorMin) || !Finite(anchorMax) || !Finite(pivot) || !Finite(anchoredPosition) || !Finite(sizeDelta)) {
        Log::Warning("UI: \"" + Name() + "\" has a layout value that is not a number; its box is reset");
        anchorMin = anchorMax = pivot = {0.5f, 0.5f};
        anchoredPosition = {0.0f, 0.0f};
        sizeDelta = {0.0f, 0.0f};
    }
    const Rect& p = parent.rect;
    // Example on x: parent -400..400, anchors 0 and 0.5, pivot 0.5, sizeDelta -20,
    // anchoredPosition 5. The anchors land at -400 and 0, the size is 380 and the position -400 +
    // 200 + 5 = -195, so the box covers -385..-5 in the parent.
    const Vector2 amin = p.Min() + Vector2::Scale(p.Size(), anchorMin);
    const Vector2 amax = p.Min() + Vector2::Scale(p.Size(), anchorMax);
    const Vector2 size = (amax - amin) + sizeDelta;
    const Vector2 position = amin + Vector2::Scale(amax - amin, pivot) + anchoredPosition;
    // The pivot sits at the origin, so rotation and scale turn about it.
    rect_ = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    toScreen_ = parent.toScreen * Affine2D::FromTRS(position, t.LocalRotation(), t.LocalScale());
    canvasScale_ = parent.scale;
    const Vector3 next(position.x, position.y, current.z);
    if (next.x != current.x || next.y != current.y) t.SetLocalPosition(next);
    // The next Compute compares against this to detect outside moves. Until synced_ is set, the
    // Transform's position is not taken as a move.
    writtenPosition_ = next;
    synced_ = true;
}

// Overwrites the root's own anchors, pivot and size, so values set there don't last. At 1920 x
// 1080 and scale 2 the box is 960 x 540 canvas units, centred on pixel (960, 540).
void RectTransform::ComputeAsRoot(const Canvas& canvas, int width, int height) {
    const float s = canvas.ScaleFor(width, height);
    const Vector2 screen{float(width), float(height)};
    const Vector2 size = screen / s;
    anchorMin = anchorMax = {0.0f, 0.0f};
    pivot = {0.5f, 0.5f};
    sizeDelta = size;
    anchoredPosition = screen * 0.5f;
    rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    toScreen_ = {s, 0.0f, 0.0f, s, screen.x * 0.5f, screen.y * 0.5f};
    canvasScale_ = s;
    // Mirror into the Transform so that world positions below are screen pixels.
    Transform& t = GetTransform();
    const Vector3 position(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
    if (!(t.LocalPosition() == position)) t.SetLocalPosition(position);
    if (!(t.LocalScale() == Vector3(s, s, 1.0f))) t.SetLocalScale({s, s, 1.0f});
    writtenPosition_ = position;
    synced_ = true;
}

// Recomputes every box from the root canvas down to this object and stores the results, leaving
// siblings alone. A nested canvas doesn't end the climb; with no root canvas the screen itself, at
// scale 1, is the outermost frame.
RectTransform::Frame RectTransform::FrameOf(GameObject& go) {
    if (auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        if (auto* rt = Of(go)) {
            rt->ComputeAsRoot(*canvas, Screen::Width(), Screen::Height());
            return rt->AsFrame();
        }
        // Same frame as ComputeAsRoot, for a canvas object that has no RectTransform to store it
        // in.
        const float s = canvas->ScaleFor(Screen::Width(), Screen::Height());
        const Vector2 size = Vector2(float(Screen::Width()), float(Screen::Height())) / s;
        return {{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y},
                {s, 0, 0, s, float(Screen::Width()) * 0.5f, float(Screen::Height()) * 0.5f}, s};
    }
    Transform* parent = go.GetTransform().Parent();
    const Frame above = parent ? FrameOf(parent->GetGameObject())
                               : Frame{{0, 0, float(Screen::Width()), float(Screen::Height())}, {}, 1.0f};
    RectTransform* rt = Of(go);
    if (!rt) return above; // a plain object between boxes passes its parent's box on
    rt->Compute(above);
    return rt->AsFrame();
}

void RectTransform::LayoutNow() { FrameOf(GetGameObject()); }

// Rebuilds the sorted component lists only when the component ids or their order changed, which is
// also what keeps the raw pointers current. Enabling or disabling doesn't count as a change, so
// users of the lists must check that themselves.
RectTransform::Parts& RectTransform::RefreshParts() {
    const GameObject& go = GetGameObject();
    const size_t n = go.ComponentCount();
    bool same = parts_.ids.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = parts_.ids[i] == go.ComponentAt(i).Id();
    if (same) return parts_;
    // Child entries survive the reset because ChildRect checks each one on its own.
    std::vector<Parts::Child> children = std::move(parts_.children);
    parts_ = {};
    parts_.children = std::move(children);
    for (size_t i = 0; i < n; ++i) {
        Component& c = go.ComponentAt(i);
        parts_.ids.push_back(c.Id());
        if (auto* g = dynamic_cast<Graphic*>(&c)) parts_.graphics.push_back(g);
        if (auto* s = dynamic_cast<Selectable*>(&c)) parts_.selectables.push_back(s);
        if (auto* h = dynamic_cast<LayoutHook*>(&c)) parts_.hooks.emplace_back(&c, h);
        // Only the first group, and below it the first clip, on an object counts.
        if (auto* o = dynamic_cast<OpacityGroup*>(&c); o && !parts_.group) parts_.group = o;
        if (auto* r = dynamic_cast<RectClip*>(&c); r && !parts_.clip) parts_.clip = r;
    }
    return parts_;
}

RectTransform* RectTransform::ChildRect(size_t index) {
    Transform* t = GetTransform().GetChild(index);
    if (!t) return nullptr;
    GameObject& child = t->GetGameObject();
    if (parts_.children.size() <= index) parts_.children.resize(index + 1);
    Parts::Child& entry = parts_.children[index];
    // The id notices a different child at this index, and the count notices added or removed
    // components. A child without a box is remembered too, saving the lookup; a dead handle falls
    // through to a new one.
    if (entry.object == child.Id() && entry.componentCount == child.ComponentCount()) {
        if (!entry.hasRect) return nullptr;
        if (RectTransform* rt = entry.rect.Get()) return rt;
    }
    RectTransform* rt = Of(child);
    entry = {child.Id(), child.ComponentCount(), rt, rt != nullptr};
    return rt;
}

} // namespace Platform::Ui
