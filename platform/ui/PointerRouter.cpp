#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace Platform::Ui {
namespace {

template <class H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* go = start; go;) {
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            Component& c = go->ComponentAt(i);
            if (c.IsActiveAndEnabled() && dynamic_cast<H*>(&c)) return go;
        }
        Transform* parent = go->GetTransform().Parent();
        go = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

// Calls every enabled handler of type H on the object. A handler may deactivate the object or add
// components; each one is checked again just before its call.
template <class H, class F>
void Execute(const Ref<GameObject>& target, F&& call) {
    GameObject* go = target.Get();
    if (!go || !go->ActiveInHierarchy()) return;
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (dynamic_cast<H*>(&go->ComponentAt(i))) handlers.emplace_back(&go->ComponentAt(i));
    for (const Ref<Component>& h : handlers) {
        Component* c = h.Get();
        if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    }
}

} // namespace

const PointerRouter::Pointer* PointerRouter::Find(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

PointerRouter::Pointer* PointerRouter::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

GameObject* PointerRouter::PressedObject(int id) const {
    const Pointer* p = Find(id);
    return p ? p->press.Get() : nullptr;
}

void PointerRouter::Down(int id, Vector2 position) {
    if (const Pointer* held = Find(id)) Release(id, held->position, false);
    GameObject* hit = raycast_(position);
    Pointer p;
    p.id = id;
    p.position = p.pressPosition = position;
    GameObject* press = FindHandler<PointerDownHandler>(hit);
    GameObject* click = FindHandler<PointerClickHandler>(hit);
    p.press = press ? press : click;
    p.click = click;
    p.drag = FindHandler<DragHandler>(hit);
    pointers_.push_back(p);
    const PointerEvent e{id, position, Vector2::Zero(), position, p.press.Get(), false};
    Execute<PointerDownHandler>(p.press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void PointerRouter::Move(int id, Vector2 position) {
    Pointer* p = Find(id);
    if (!p || p->position.ExactlyEquals(position)) return;
    const Vector2 delta = position - p->position;
    p->position = position;
    PointerEvent e{id, position, delta, p->pressPosition, p->press.Get(), p->dragging};
    if (!p->dragging && p->drag && (position - p->pressPosition).Magnitude() >= dragThreshold) {
        p->dragging = e.dragging = true;
        const Ref<GameObject> drag = p->drag, press = p->press;
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
        // A drag taken by another object (a panel around a button) cancels the press.
        if (!(press == drag)) {
            if ((p = Find(id))) {
                p->eligibleForClick = false;
                p->press = nullptr;
            }
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
        }
        p = Find(id);
        if (!p) return;
    }
    if (p->dragging) {
        const Ref<GameObject> drag = p->drag;
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
    }
}

void PointerRouter::Up(int id, Vector2 position) {
    Move(id, position);
    Release(id, position, true);
}

void PointerRouter::Cancel(int id) {
    if (const Pointer* p = Find(id)) Release(id, p->position, false);
}

void PointerRouter::Release(int id, Vector2 position, bool allowClick) {
    const Pointer* found = Find(id);
    if (!found) return;
    const Pointer p = *found;
    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
    const PointerEvent e{id, position, Vector2::Zero(), p.pressPosition, p.press.Get(), p.dragging};
    Execute<PointerUpHandler>(p.press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    if (allowClick && p.eligibleForClick && p.click) {
        // A click needs the release over the same click handler that was pressed.
        if (GameObject* under = FindHandler<PointerClickHandler>(raycast_(position)); under && Ref<GameObject>(under) == p.click)
            Execute<PointerClickHandler>(p.click, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (p.dragging) Execute<DragHandler>(p.drag, [&](DragHandler& h) { h.OnEndDrag(e); });
}

void PointerRouter::Hover(Vector2 position) {
    GameObject* target = FindHandler<PointerHoverHandler>(raycast_(position));
    const Ref<GameObject> next(target);
    if (next == hover_) return;
    const PointerEvent e{MousePointerId, position, Vector2::Zero(), position, nullptr, false};
    const Ref<GameObject> previous = hover_;
    hover_ = next;
    Execute<PointerHoverHandler>(previous, [&](PointerHoverHandler& h) { h.OnPointerExit(e); });
    Execute<PointerHoverHandler>(next, [&](PointerHoverHandler& h) { h.OnPointerEnter(e); });
}

void PointerRouter::Feed(const Input& input) {
    // Input keeps this frame's edges until its NewFrame(); an edge already routed by the previous
    // Feed (a frame run without NewFrame) is not routed twice.
    const Vector2 mouse = input.MousePosition();
    if (IsDown(MousePointerId)) Move(MousePointerId, mouse);
    const bool tapped = input.GetMouseButtonDown(0) && input.GetMouseButtonUp(0);
    const bool repeatedTap = tapped && mouseTapped_ && mouseTapPosition_.ExactlyEquals(mouse);
    if (input.GetMouseButtonDown(0) && !IsDown(MousePointerId) && !repeatedTap) Down(MousePointerId, mouse);
    if (input.GetMouseButtonUp(0)) Up(MousePointerId, mouse);
    else if (IsDown(MousePointerId) && !input.GetMouseButton(0)) Cancel(MousePointerId);
    mouseTapped_ = tapped;
    mouseTapPosition_ = mouse;
    // No hover until the mouse has really been used: a touch-only or headless run keeps its mouse
    // parked at one spot, which must not highlight whatever sits there.
    if (!mouseSeen_) {
        if (!mouseStartKnown_) mouseStart_ = mouse;
        mouseStartKnown_ = true;
        mouseSeen_ = !mouse.ExactlyEquals(mouseStart_) || input.GetMouseButton(0);
    }
    if (mouseSeen_) Hover(mouse);

    std::vector<int>& seen = seenScratch_;
    std::vector<std::pair<int, Vector2>>& ended = endedScratch_;
    seen.clear();
    ended.clear();
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        // Negative ids belong to the mouse, and so does a touch standing in for its left button: the
        // mouse is routed above, once.
        if (t.fingerId < 0 || t.fromMouse) continue;
        seen.push_back(t.fingerId);
        switch (t.phase) {
        case TouchPhase::Began:
            if (IsDown(t.fingerId)) Move(t.fingerId, t.position);
            else Down(t.fingerId, t.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: Move(t.fingerId, t.position); break;
        case TouchPhase::Ended: {
            const bool routed = std::any_of(endedLastFeed_.begin(), endedLastFeed_.end(), [&](const auto& e) {
                return e.first == t.fingerId && e.second.ExactlyEquals(t.position);
            });
            // A tap that began and ended between two frames is a press and a release at once.
            if (!IsDown(t.fingerId) && !routed) Down(t.fingerId, t.position);
            Up(t.fingerId, t.position);
            ended.emplace_back(t.fingerId, t.position);
            break;
        }
        }
    }
    std::swap(endedLastFeed_, ended);
    // Fingers that vanished without an end (focus lost) are let go without a click.
    std::vector<int>& lost = lostScratch_;
    lost.clear();
    for (const Pointer& p : pointers_)
        if (p.id >= 0 && std::find(seen.begin(), seen.end(), p.id) == seen.end()) lost.push_back(p.id);
    for (int id : lost) Cancel(id);
}

} // namespace Platform::Ui
