#include "Content/TestTrack/TestDriving.h"

#include <cmath>

#include "Scripts/Services.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"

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

void FollowCamera::LateUpdate() {
    GameObject* go = target.Get();
    if (!go) return;
    const Transform& t = go->GetTransform();
    Vector3 back = t.Forward();
    back.y = 0.0f;
    back = back.SqrMagnitude() > 1e-6f ? back.Normalized() : Vector3::Forward();
    const Vector3 wanted = t.Position() - back * distance + Vector3::Up() * height;
    Transform& self = GetTransform();
    const float k = Math::Clamp01(damping * GetTime().DeltaTime());
    self.SetPosition(Vector3::Lerp(self.Position(), wanted, k));
    self.LookAt(t.Position() + Vector3::Up() * 1.0f);
}

} // namespace Vordane::TestTrack
