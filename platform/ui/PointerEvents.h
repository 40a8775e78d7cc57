#pragma once
// Pointer callbacks a component can implement to take part in UI input. The UI system sends each
// event to the nearest object, from the one under the pointer up through its parents, that has an
// enabled component implementing that callback, and calls every such component on it.
//   down / up      the press and the release (up goes to the object that got the down)
//   click          down and up over the same click handler, with no drag taken by another object
//   drag           begin once the pointer has moved past the drag threshold, then every move, end on
//                  release (to the object that began it)
//   enter / exit   the mouse moving onto and off an object (touches do not hover)
#include "platform/math/Vector2.h"

namespace Platform {
class GameObject;
}

namespace Platform::Ui {

// Pointer ids: the mouse buttons are negative, touches use their finger id (0 and up).
inline constexpr int MousePointerId = -1;
inline constexpr int RightMousePointerId = -2;
inline constexpr int MiddleMousePointerId = -3;

struct PointerEvent {
    int pointerId = MousePointerId;
    Vector2 position;      // screen pixels, bottom-left origin
    Vector2 delta;         // since the previous event of this pointer
    Vector2 pressPosition; // where it went down
    GameObject* pressed = nullptr; // the object that received the down (valid during the call)
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
};

class PointerHoverHandler {
public:
    virtual ~PointerHoverHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

} // namespace Platform::Ui
