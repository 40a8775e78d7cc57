#include "Content/TestTrack/TestDriving.h"

#include "Scripts/Services.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Vordane::TestTrack {

using namespace Platform;

void KeyboardDriver::Start() { car_ = GetRuntime().FindFirst<VehicleController2017>(); }

void KeyboardDriver::Update() {
    VehicleController2017* car = car_.Get();
    if (!car) return;
    const Input& input = GameInput();
    float throttle = input.GetAxis("Vertical");
    float steer = input.GetAxis("Horizontal");
    bool hand = input.GetKey(Key::Space);
    // A pad, when one is in use: triggers for throttle and brake, left stick to steer, A hand brake.
    if (const Gamepad& pad = input.GetGamepad(); pad.IsConnected()) {
        const float pedals = pad.GetAxis(GamepadAxis::RightTrigger) - pad.GetAxis(GamepadAxis::LeftTrigger);
        if (pedals != 0.0f) throttle = pedals;
        if (const float stick = pad.GetAxis(GamepadAxis::LeftX); stick != 0.0f) steer = stick;
        hand = hand || pad.GetButton(GamepadButton::A);
    }
    car->Move(throttle, steer, hand);
}


} // namespace Vordane::TestTrack
