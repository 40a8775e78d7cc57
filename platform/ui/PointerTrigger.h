#pragma once
// Wired calls for the raw pointer events on any UI object (a hold-to-drive pedal: down starts the
// throttle, up releases it). A trigger that goes inactive while held raises its up calls, so a
// hidden pedal never stays pressed.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::Ui {

class PointerTrigger : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    WiredEvent<> onPointerDown; // the first pointer goes down on it
    WiredEvent<> onPointerUp;   // the last pointer holding it is released
    WiredEvent<> onClick;

    bool IsHeld() const { return !holders_.empty(); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDisable() override;

private:
    std::vector<int> holders_;
};

} // namespace Platform::Ui
