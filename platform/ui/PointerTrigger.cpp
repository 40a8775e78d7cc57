/*
 * Merges several pointers into one press: holders_ keeps the ids now holding the object, and the
 * down and up events fire only when that list stops being empty or becomes empty again.
 */
#include "platform/ui/PointerTrigger.h"

#include <algorithm>

namespace Platform::Ui {

void PointerTrigger::OnPointerDown(const PointerEvent& e) {
    if (std::find(holders_.begin(), holders_.end(), e.pointerId) != holders_.end()) return;
    holders_.push_back(e.pointerId);
    if (holders_.size() == 1) onPointerDown.Invoke();
}

void PointerTrigger::OnPointerUp(const PointerEvent& e) {
    if (std::erase(holders_, e.pointerId) > 0 && holders_.empty()) onPointerUp.Invoke();
}

void PointerTrigger::OnPointerClick(const PointerEvent&) { onClick.Invoke(); }

void PointerTrigger::OnDisable() {
    if (holders_.empty()) return;
    // Emptied first, so listeners already see IsHeld() as false.
    holders_.clear();
    onPointerUp.Invoke();
}

} // namespace Platform::Ui
