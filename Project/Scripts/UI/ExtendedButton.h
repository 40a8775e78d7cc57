#pragma once
// A button that can lock itself: with DisableOnClick a click runs the scene's handlers and then makes
// it non-interactable; DisableForSeconds locks it for a span of real time (it unlocks while the game
// is paused, and stays locked if its object is switched off before the span ends).
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"

namespace Vordane {

class ExtendedButton : public Platform::Ui::Button {
public:
    bool DisableOnClick = false;

    void Disable() { SetInteractable(false); }
    void DisableForSeconds(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Relock(float seconds);

    // One lock per enabling, however often the button is switched on and off.
    Platform::Connection _lockOnClick;
    Platform::RoutineId _relock = 0;
};

} // namespace Vordane
