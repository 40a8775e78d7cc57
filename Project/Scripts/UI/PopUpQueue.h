#pragma once
// Pop-ups queue, never stack: while one is open, another that is shown waits (hidden) and opens as
// the first closes, in the order they were shown. Add a QueuedPopUp to each pop-up's own object; the
// queue is the runtime's, so pop-ups of every scene share it. What the building frame does (pop-ups
// shown so that they subscribe, then hidden by themselves) does not count.
#include <cstdint>
#include <deque>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Platform {
class Runtime;
}

namespace Vordane {

struct PopUpQueueState {
    Platform::Ref<Platform::GameObject> open;
    std::deque<Platform::Ref<Platform::GameObject>> waiting;
};

class QueuedPopUp : public Platform::Component {
public:
    static PopUpQueueState& Queue(const Platform::Runtime& runtime);

    // Whether this pop-up is shown-but-waiting for the one in front.
    bool IsWaiting() const;
    // The frame its pop-up was built in (as it is added; a hidden pop-up comes alive only when first
    // shown, which must count). Unset, the frame it comes alive in.
    void BuiltIn(uint64_t frame) { builtInFrame_ = frame; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OpenNext();

    uint64_t builtInFrame_ = UINT64_MAX;
    bool parking_ = false; // hiding it ourselves to wait
};

} // namespace Vordane
