/*
 * Clicks and code setters meet in Set, which drops unchanged values, tells the group, then raises
 * the listeners. The checkmark is left to OnUiLayout, which compares it with the state and starts
 * a fade. Disabling unregisters from the group but keeps the handle, so enabling can register
 * again.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiSystem.h"

namespace Platform::Ui {
namespace {
constexpr float CheckFadeSeconds = 0.1f;
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    // Runs even when notify is false, so the group also learns of silent changes, and before any
    // listener is called.
    if (on)
        if (ToggleGroup* g = group_.Get()) g->TurnedOn(*this);
    if (!notify) return;
    onValueChanged.Invoke(isOn_);
    ValueChanged.Raise(isOn_);
}

ToggleGroup* Toggle::Group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = group;
    if (!group) return;
    // An inactive toggle is registered later, by OnEnable.
    if (IsActiveAndEnabled()) group->Register(*this);
    if (isOn_) group->TurnedOn(*this);
}

void Toggle::Click() {
    if (!IsClickable()) return;
    const ToggleGroup* g = group_.Get();
    if (isOn_ && g && !g->allowSwitchOff) return;
    // A press like a button's, heard by whatever listens for every press (the click sound).
    if (UiSystem* ui = UiSystem::Of(GetRuntime())) ui->Pressed.Raise();
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) { Click(); }

void Toggle::OnUiLayout() {
    Graphic* check = checkmark.Get();
    if (!check || (checkInitialised_ && checkShown_ == isOn_)) return;
    // The first call passes 0 seconds, so the initial state shows without a fade; later flips take
    // 0.1.
    check->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, checkInitialised_ ? CheckFadeSeconds : 0.0f);
    checkShown_ = isOn_;
    checkInitialised_ = true;
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) g->Register(*this);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

} // namespace Platform::Ui
