/*
 * Polls keyboard and pad once per frame and passes presses on to whichever of the flip, recover
 * and horn components are set. Flip and recover fire on the press alone, flip first if both come
 * in one frame.
 */
#include "Scripts/Game/DrivingShortcuts.h"

#include "Scripts/Game/CarRecover.h"
#include "Scripts/Game/InstantiateCar.h"
#include "Vehicle/VehicleHorn.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Vordane {

void DrivingShortcuts::Update() {
    const Platform::Input* input = GetRuntime().GetService<Platform::Input>();
    if (!input) return;
    if (input->GetKeyDown(Platform::Key::F) || input->GetGamepad().GetButtonDown(Platform::GamepadButton::X))
        if (CarFlip* f = flip.Get()) f->Flip();
    if (input->GetKeyDown(Platform::Key::R) || input->GetGamepad().GetButtonDown(Platform::GamepadButton::Back))
        if (CarRecover* r = recover.Get()) r->Recover();
    if (VehicleHorn* h = horn.Get()) {
        const bool held = input->GetKey(Platform::Key::H) || input->GetGamepad().GetButton(Platform::GamepadButton::B);
        const bool changed = input->GetKeyDown(Platform::Key::H) || input->GetKeyUp(Platform::Key::H) ||
                             input->GetGamepad().GetButtonDown(Platform::GamepadButton::B) ||
                             input->GetGamepad().GetButtonUp(Platform::GamepadButton::B);
        // The horn is told only when a key or button changes. With H and B both down, letting go
        // of one still finds the other held, so it stays on.
        if (changed) held ? h->HornOn() : h->HornOff();
    }
}

} // namespace Vordane
