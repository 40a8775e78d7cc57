#pragma once
// A push button: a click (down and up on it) or a scripted Click() runs the wired calls and then
// the code listeners, while it is active, enabled and interactable; the UI service's Pressed hears it
// first.
#include "platform/core/Clickable.h"
#include "platform/core/Event.h"
#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {

class Button : public Selectable, public PointerClickHandler, public Clickable {
public:
    WiredEvent<> onClick; // set by scene builders
    Event<> Clicked;      // code listeners

    bool IsClickable() const override { return IsActiveAndEnabled() && IsInteractable(); }
    void Click() override;
    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace Platform::Ui
