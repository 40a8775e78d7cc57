#pragma once
// Layout box of a UI object. The designer values (anchors, pivot, anchored position, size delta) say
// where the box sits in its parent's box; the layout pass turns them into a rect in canvas units and a
// transform to screen pixels. The object's Transform mirrors the result: its local position is the
// pivot relative to the parent's pivot in canvas units (so world positions are screen pixels), and
// its local rotation and scale (what tweens animate) turn and scale the box about its pivot.
// Moving the Transform directly is taken back into the anchored position at the next layout.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiTypes.h"

namespace Platform::Ui {

class Canvas;
class Graphic;
class LayoutHook;
class OpacityGroup;
class RectClip;
class Selectable;

class RectTransform : public Component {
public:
    // Fractions of the parent's box: equal min and max pin a point, different ones stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // Fraction of this box that sits on the anchor point and that rotation and scale turn about.
    Vector2 pivot{0.5f, 0.5f};
    // Pivot offset from the anchor reference point, canvas units.
    Vector2 anchoredPosition{0.0f, 0.0f};
    // Size minus the distance between the anchors, canvas units (the plain size when anchors meet).
    Vector2 sizeDelta{100.0f, 100.0f};

    static RectTransform* Of(const GameObject& object) { return object.GetComponent<RectTransform>(); }

    // --- designer helpers -------------------------------------------------------------------
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min, anchorMax = max; }
    // Anchors, pivot at one point of the parent (0..1 each) and the box at that point.
    void Place(Vector2 anchorAndPivot, Vector2 position, Vector2 size);
    // Fills the parent's box inset by the given margins (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Edges relative to the anchor corners: offsetMin = bottom-left, offsetMax = top-right.
    Vector2 OffsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 OffsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot); }
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors, from the parent's last layout.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // --- results of the last layout ---------------------------------------------------------
    // Relative to the pivot, canvas units, not rotated or scaled by this object's own Transform.
    const Rect& LocalRect() const { return rect_; }
    Vector2 Size() const { return rect_.Size(); }
    // Bounding box in canvas units, origin at the canvas's bottom-left corner.
    Rect CanvasRect() const;
    // Bounding box in screen pixels.
    Rect ScreenRect() const;
    // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
    void GetScreenCorners(Vector2 (&corners)[4]) const;
    const Affine2D& LocalToScreen() const { return toScreen_; }
    Vector2 LocalToScreenPoint(Vector2 local) const { return toScreen_.Apply(local); }
    // Screen pixel to this rect's local space (pivot at the origin). False if the box is collapsed.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Pixels per canvas unit of the canvas it was laid out in.
    float CanvasScale() const { return canvasScale_; }
    // Lays this box (and the boxes above it) out now from the current values and screen size,
    // without waiting for the frame's layout pass.
    void LayoutNow();
    Canvas* GetCanvas() const;

private:
    friend class LayoutPass;
    friend class Canvas;
    struct Frame {
        Rect rect;
        Affine2D toScreen;
        float scale = 1.0f;
    };
    // Which UI roles the object's components play, refreshed when its component list changes.
    struct Parts {
        std::vector<ObjectId> ids;
        std::vector<Graphic*> graphics;
        std::vector<Selectable*> selectables;
        std::vector<std::pair<Component*, LayoutHook*>> hooks;
        OpacityGroup* group = nullptr;
        RectClip* clip = nullptr;
        // The boxes of the children, by child index; checked each frame against the child's id and
        // component count, so that the walk needs no type lookups on an unchanged tree.
        struct Child {
            ObjectId object;
            size_t componentCount = 0;
            Ref<RectTransform> rect;
            bool hasRect = false;
        };
        std::vector<Child> children;
    };

    void Compute(const Frame& parent);
    void ComputeAsRoot(const Canvas& canvas, int screenWidth, int screenHeight);
    Frame AsFrame() const { return {rect_, toScreen_, canvasScale_}; }
    static Frame FrameOf(GameObject& object);
    Parts& RefreshParts();
    // The box of child i (null: not a UI object), from the cache when the child is unchanged.
    RectTransform* ChildRect(size_t index);

    Rect rect_;
    Affine2D toScreen_;
    float canvasScale_ = 1.0f;
    Vector3 writtenPosition_;
    bool synced_ = false;
    Parts parts_;
};

} // namespace Platform::Ui
