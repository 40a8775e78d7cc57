#pragma once
// Per-pointer state machine of the UI event system: presses, releases, clicks, drags and mouse
// hover, each pointer (the mouse, every finger) on its own, routed to the handlers of PointerEvents.h
// on the object a raycast finds under the pointer. Targets are held by handle, so objects destroyed
// in between are skipped.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class Input;
}

namespace Platform::Ui {

class PointerRouter {
public:
    using Raycaster = std::function<GameObject*(Vector2)>;
    static constexpr float DefaultDragThreshold = 10.0f; // pixels

    explicit PointerRouter(Raycaster raycast) : raycast_(std::move(raycast)) {}

    float dragThreshold = DefaultDragThreshold;

    // One frame of the mouse's left button and of every touch.
    void Feed(const Input& input);

    void Down(int id, Vector2 position);
    void Move(int id, Vector2 position);
    void Up(int id, Vector2 position);
    // Released without a click (the finger was lost).
    void Cancel(int id);
    // Mouse hover at this position: exit and enter the hover handlers when the target changes.
    void Hover(Vector2 position);

    bool IsDown(int id) const { return Find(id) != nullptr; }
    // The object that received the pointer's down, if it is still held.
    GameObject* PressedObject(int id) const;

private:
    struct Pointer {
        int id = 0;
        Vector2 position, pressPosition;
        Ref<GameObject> press, click, drag;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    const Pointer* Find(int id) const;
    Pointer* Find(int id);
    void Release(int id, Vector2 position, bool allowClick);

    Raycaster raycast_;
    std::vector<Pointer> pointers_;
    Ref<GameObject> hover_;
    std::vector<std::pair<int, Vector2>> endedLastFeed_, endedScratch_;
    std::vector<int> seenScratch_, lostScratch_;
    bool mouseTapped_ = false;
    Vector2 mouseTapPosition_;
    bool mouseSeen_ = false, mouseStartKnown_ = false;
    Vector2 mouseStart_;
};

} // namespace Platform::Ui
