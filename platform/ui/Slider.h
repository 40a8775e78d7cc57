#pragma once
// A value between min and max picked by pressing or dragging along the fill area. The fill box
// stretches from the start edge to the value and the handle box sits at the value (the slider
// places both before they are laid out). Changes raise the wired calls and the code listeners, but
// only when the value really changes; SetValueWithoutNotify moves it silently.
#include "platform/core/Event.h"
#include "platform/core/WiredEvent.h"
#include "platform/ui/LayoutHook.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler, public LayoutHook {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    // Its anchors are set to span the fill; its parent is the fill area the pointer maps onto.
    Ref<RectTransform> fillRect;
    // Its anchors are set to the value's point; its parent is the handle's travel.
    Ref<RectTransform> handleRect;
    WiredEvent<float> onValueChanged;
    Event<float> ValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    // The value is clamped (and rounded) again for the new range.
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 across the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnUiLayout() override;

private:
    float Clean(float value) const;
    void Set(float value, bool notify);
    void UpdateFromPointer(Vector2 screen);
    RectTransform* DragArea() const;
    bool Vertical() const { return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom; }
    bool Reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Vector2 grabOffset_; // pointer offset from the handle's centre when pressed on the handle
};

} // namespace Platform::Ui
