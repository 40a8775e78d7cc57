#include "Vehicle/DesktopPedals.h"

#include <algorithm>
#include <cmath>

#include "Vehicle/InputSystem.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

using namespace Platform;

void DesktopPedals::Start() {
    if (input.IsNull()) input = GetComponent<InputSystem>();
    if (InputSystem* system = input.Get())
        system->padTriggerIsHandBrake = false; // the left trigger is the brake pedal here
    else
        Log::Error("DesktopPedals on \"" + Name() + "\" has no InputSystem to drive");
}

void DesktopPedals::Settle(InputSystem& system) const {
    // As with the touch pedals: the one still held when the other lets go wins.
    if (gas_)
        system.ThrottleForward();
    else if (brake_)
        system.ThrottleBackwards();
    else
        system.ThrottleRelease();
}

void DesktopPedals::Update() {
    InputSystem* system = input.Get();
    Input* in = GetRuntime().GetService<Input>();
    if (!system || !in) return;
    // The raw "Vertical" axis is the keys (Up/W, Down/S) at once, or whatever holds it: the pad's
    // triggers through their bindings, or an input script.
    const float vertical = in->GetAxisRaw("Vertical");
    const bool gas = vertical > pedalThreshold;
    const bool brake = vertical < -pedalThreshold;
    // Only on a change, so the on-screen pedals (the mouse is a finger) keep working beside the keys.
    if (gas != gas_ || brake != brake_) {
        gas_ = gas;
        brake_ = brake;
        Settle(*system);
    }
    const VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get();
    const float kmh = car ? std::fabs(car->CurrentSpeed()) : 0.0f;
    if (brake_ && !gas_ && car && car->reversing && reverseEase > 0.0f)
        system->motorInput = -std::clamp((reversePace - kmh) / reverseEase, 0.0f, 1.0f);

    const float dt = GetTime().DeltaTime();
    const float held = float((in->GetKey(Key::Right) || in->GetKey(Key::D)) - (in->GetKey(Key::Left) || in->GetKey(Key::A)));
    if (held != 0.0f) {
        // A reversal of direction starts from the centre, not from the other lock.
        if (keySteer_ * held < 0.0f) keySteer_ = 0.0f;
        keySteer_ = std::clamp(keySteer_ + held * steerRise * dt, -1.0f, 1.0f);
    } else {
        const float step = steerReturn * dt;
        keySteer_ = std::fabs(keySteer_) <= step ? 0.0f : keySteer_ - std::copysign(step, keySteer_);
    }
    const float limit = std::max(steerFloor, 1.0f / (1.0f + kmh / steerHalfSpeed));
    float steer = keySteer_ * limit;
    // Without a key held, the raw axis is what holds it (the pad's stick, a script): analogue, so
    // the player already steers as far as they mean to.
    const float axis = in->GetAxisRaw("Horizontal");
    if (held == 0.0f && std::fabs(axis) > std::fabs(steer)) steer = axis;
    // Only while the keys or the stick steer (or just let go), so touch steering is not overwritten.
    if (steer != 0.0f || lastWritten_ != 0.0f) {
        in->SetVirtualAxis("Horizontal", steer);
        lastWritten_ = steer;
    }
}
