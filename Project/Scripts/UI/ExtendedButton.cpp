#include "Scripts/UI/ExtendedButton.h"

#include <cmath>

namespace Vordane {

void ExtendedButton::OnEnable() {
    if (DisableOnClick) _lockOnClick = Clicked.Connect([this] { Disable(); });
}

void ExtendedButton::OnDisable() {
    _lockOnClick.Disconnect();
    // Switched off mid-span it stays locked (a deactivated object's routines end anyway).
    if (_relock) StopRoutine(_relock);
    _relock = 0;
    Button::OnDisable();
}

void ExtendedButton::DisableForSeconds(float seconds) {
    // A second call restarts the span rather than letting the first one unlock early.
    if (_relock) StopRoutine(_relock);
    _relock = 0;
    SetInteractable(false);
    if (!IsActiveAndEnabled()) return;
    _relock = StartRoutine(Relock(std::isfinite(seconds) ? seconds : 0.0f));
}

Platform::Routine ExtendedButton::Relock(float seconds) {
    co_await Platform::WaitRealSeconds(seconds);
    _relock = 0;
    SetInteractable(true);
}

} // namespace Vordane
