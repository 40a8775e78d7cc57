/*
 * Gives one pop-up the open slot and keeps the others in a line, driven by the enable and disable
 * calls of their own objects. OnEnable either takes the slot or joins the line and hides the
 * object again. OnDisable frees the slot, and OpenNext hands it to the first waiting object that
 * still exists. All of them work on the one state held by the runtime.
 */
#include "Scripts/UI/PopUpQueue.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace Vordane {

using namespace Platform;

PopUpQueueState& QueuedPopUp::Queue(const Runtime& runtime) { return runtime.State<PopUpQueueState>(); }

bool QueuedPopUp::IsWaiting() const {
    const auto& waiting = Queue(GetRuntime()).waiting;
    return std::any_of(waiting.begin(), waiting.end(), [this](const Ref<GameObject>& w) { return w.Get() == &GetGameObject(); });
}

void QueuedPopUp::OnCreate() {
    if (builtInFrame_ == UINT64_MAX) builtInFrame_ = GetRuntime().GetTime().FrameCount();
}

void QueuedPopUp::OnEnable() {
    if (GetRuntime().GetTime().FrameCount() == builtInFrame_) return;
    PopUpQueueState& queue = Queue(GetRuntime());
    GameObject* open = queue.open.Get();
    if (open == &GetGameObject()) return;
    // A slot whose object is gone or inactive counts as free, and the newcomer takes it over.
    if (open && open->ActiveInHierarchy()) {
        if (!IsWaiting()) queue.waiting.emplace_back(&GetGameObject());
        // Hiding the object leads to OnDisable, which without this flag would remove the entry
        // just queued.
        parking_ = true;
        GetGameObject().SetActive(false);
        parking_ = false;
        return;
    }
    queue.open = &GetGameObject();
}

void QueuedPopUp::OnDisable() {
    if (parking_) return;
    PopUpQueueState& queue = Queue(GetRuntime());
    if (queue.open.Get() == &GetGameObject()) {
        queue.open = nullptr;
        OpenNext();
    } else {
        // Hidden while it waited (its own cancel): it no longer opens.
        std::erase_if(queue.waiting, [this](const Ref<GameObject>& w) { return !w.Get() || w.Get() == &GetGameObject(); });
    }
}

void QueuedPopUp::OnDestroy() {
    PopUpQueueState& queue = Queue(GetRuntime());
    std::erase_if(queue.waiting, [this](const Ref<GameObject>& w) { return !w.Get() || w.Get() == &GetGameObject(); });
    if (queue.open.Get() == &GetGameObject()) queue.open = nullptr;
}

void QueuedPopUp::OpenNext() {
    PopUpQueueState& queue = Queue(GetRuntime());
    while (!queue.waiting.empty()) {
        GameObject* next = queue.waiting.front().Get();
        queue.waiting.pop_front();
        if (!next) continue;
        // Set before activation, so OnEnable finds its own object here and returns.
        queue.open = next;
        next->SetActive(true);
        return;
    }
}

} // namespace Vordane
