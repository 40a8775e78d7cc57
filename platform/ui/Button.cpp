/*
 * Sends pointer clicks down the same guarded path as scripted ones.
 */
#include "platform/ui/Button.h"

namespace Platform::Ui {

void Button::Click() {
    if (!IsClickable()) return;
    onClick.Invoke();
    Clicked.Raise();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

} // namespace Platform::Ui
