/*
 * Pointer and scripted clicks share one path, which tests IsClickable once, before the first event
 * is raised.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiSystem.h"

namespace Platform::Ui {

void Button::Click() {
    if (!IsClickable()) return;
    if (UiSystem* ui = UiSystem::Of(GetRuntime())) ui->Pressed.Raise();
    onClick.Invoke();
    Clicked.Raise();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

} // namespace Platform::Ui
