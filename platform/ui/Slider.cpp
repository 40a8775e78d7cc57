/*
 * Turns pointer positions into a value and the value into anchors for the fill and handle boxes.
 * Every change of the value goes through Set, which cleans it, ignores it if equal and then
 * notifies. A press stores the grab offset that later drags subtract, and OnUiLayout reads the
 * value back to place the boxes.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

void Slider::SetRange(float min, float max) {
    min_ = std::isfinite(min) ? min : 0.0f;
    // A max that is not finite collapses the range onto min, so the value becomes min.
    max_ = std::isfinite(max) ? max : min_;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::Clean(float v) const {
    // Min may be above max, but std::clamp needs its bounds in order.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clean(v);
    // Compared after cleaning: with whole numbers, moving from 3.2 to 3.4 stays at 3 and raises
    // nothing.
    if (v == value_) return;
    // Stored before the calls so that listeners reading Value() see the new one.
    value_ = v;
    if (!notify) return;
    onValueChanged.Invoke(value_);
    ValueChanged.Raise(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// An empty range would divide by zero. A backward one works: min 10, max 0 and value 4 give 0.6.
float Slider::NormalizedValue() const { return max_ == min_ ? 0.0f : Math::Clamp01((value_ - min_) / (max_ - min_)); }

void Slider::SetNormalizedValue(float t) { Set(min_ + (max_ - min_) * Math::Clamp01(t), true); }

// The handle's parent wins over the fill's; without either, the slider's own box is used.
RectTransform* Slider::DragArea() const {
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()})
        if (part)
            if (Transform* parent = part->GetTransform().Parent())
                if (auto* area = RectTransform::Of(parent->GetGameObject())) return area;
    return GetComponent<RectTransform>();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Cleared on each press, or a press beside the handle would inherit the last grab's offset.
    grabOffset_ = Vector2::Zero();
    RectTransform* handle = handleRect.Get();
    RectTransform* area = DragArea();
    Vector2 local, centre;
    // Pressing on the handle keeps the grab point under the pointer instead of jumping.
    if (handle && area && handle->ContainsScreenPoint(e.position) && area->ScreenPointToLocal(e.position, local) &&
        area->ScreenPointToLocal(handle->LocalToScreenPoint(handle->LocalRect().Center()), centre)) {
        // Pressed at 56 with the centre at 50, the offset is 6, so a drag to 76 maps as 70. The
        // press itself leaves the value alone.
        grabOffset_ = local - centre;
        return;
    }
    UpdateFromPointer(e.position);
}

void Slider::OnBeginDrag(const PointerEvent&) {}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsActiveAndEnabled() && IsInteractable()) UpdateFromPointer(e.position);
}

void Slider::UpdateFromPointer(Vector2 screen) {
    RectTransform* area = DragArea();
    Vector2 local;
    if (!area || !area->ScreenPointToLocal(screen, local)) return;
    local -= grabOffset_;
    const Rect r = area->LocalRect();
    // Both the point and the rect are relative to the area's pivot: in a rect from -100 to 100, 50
    // gives 0.75, or 0.25 when reversed.
    float t = Vertical() ? Math::InverseLerp(r.y, r.YMax(), local.y) : Math::InverseLerp(r.x, r.XMax(), local.x);
    if (Reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnUiLayout() {
    const float t = NormalizedValue();
    // At 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, the fill spans 0.7 to 1
    // and the handle sits at 0.7. Only anchors are written, so the boxes keep their own offsets
    // and size deltas.
    const float from = Reversed() ? 1.0f - t : 0.0f;
    const float to = Reversed() ? 1.0f : t;
    const float at = Reversed() ? 1.0f - t : t;
    if (RectTransform* fill = fillRect.Get()) {
        if (Vertical()) fill->SetAnchors({0.0f, from}, {1.0f, to});
        else fill->SetAnchors({from, 0.0f}, {to, 1.0f});
    }
    if (RectTransform* handle = handleRect.Get()) {
        if (Vertical()) handle->SetAnchors({0.0f, at}, {1.0f, at});
        else handle->SetAnchors({at, 0.0f}, {at, 1.0f});
    }
}

} // namespace Platform::Ui
