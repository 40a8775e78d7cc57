#pragma once
// An on/off switch: a click flips it (a toggle in a group that does not allow switching off stays on
// when clicked), the checkmark graphic fades in when on and out when off, and a real change raises
// the wired calls and the code listeners.
#include "platform/core/Clickable.h"
#include "platform/core/Event.h"
#include "platform/core/WiredEvent.h"
#include "platform/ui/LayoutHook.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler, public Clickable, public LayoutHook {
public:
    Ref<Graphic> checkmark;
    WiredEvent<bool> onValueChanged;
    Event<bool> ValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Joins a group (null leaves it); the group switches the others off when this one goes on.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const;

    bool IsClickable() const override { return IsActiveAndEnabled() && IsInteractable(); }
    void Click() override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnUiLayout() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);

    bool isOn_ = false;
    bool checkShown_ = false;
    bool checkInitialised_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace Platform::Ui
