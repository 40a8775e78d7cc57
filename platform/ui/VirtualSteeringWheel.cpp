#include "platform/ui/VirtualSteeringWheel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

float VirtualSteeringWheel::AxisValue() const {
    const float v = maxAngle > 0.0f ? Math::Clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f;
    return std::fabs(v) < deadZone ? 0.0f : v;
}

bool VirtualSteeringWheel::PointerAngle(Vector2 screen, float& degrees) const {
    const RectTransform* rect = RectTransform::Of(GetGameObject());
    if (!rect) return false;
    // The centre on screen is where the pivot lands; rotation about it does not move it.
    const Rect box = rect->ScreenRect();
    const Vector2 centre(box.x + box.width * 0.5f, box.y + box.height * 0.5f);
    const Vector2 d = screen - centre;
    const float minRadius = 0.08f * std::fmin(box.width, box.height);
    if (d.x * d.x + d.y * d.y < minRadius * minRadius) return false; // too near the hub to read a turn
    degrees = std::atan2(d.y, d.x) * Math::Rad2Deg;
    return true;
}

void VirtualSteeringWheel::OnPointerDown(const PointerEvent& event) {
    if (IsHeld()) return; // one hand on the wheel
    float a = 0.0f;
    pointer_ = event.pointerId;
    lastPointerAngle_ = PointerAngle(event.position, a) ? a : lastPointerAngle_;
}

void VirtualSteeringWheel::OnPointerUp(const PointerEvent& event) {
    if (event.pointerId == pointer_) pointer_ = NoPointer;
}

void VirtualSteeringWheel::OnDrag(const PointerEvent& event) {
    if (event.pointerId != pointer_) return;
    float a = 0.0f;
    if (!PointerAngle(event.position, a)) return;
    // Screen angles grow counter-clockwise; turning the wheel clockwise steers right.
    angle_ = Math::Clamp(angle_ - Math::DeltaAngle(lastPointerAngle_, a), -maxAngle, maxAngle);
    lastPointerAngle_ = a;
    Apply();
}

void VirtualSteeringWheel::Update() {
    if (!IsHeld() && angle_ != 0.0f) {
        angle_ = Math::MoveTowards(angle_, 0.0f, returnSpeed * GetRuntime().GetTime().UnscaledDeltaTime());
        Apply();
    }
}

void VirtualSteeringWheel::OnDisable() {
    pointer_ = NoPointer;
    angle_ = 0.0f;
    Apply();
}

void VirtualSteeringWheel::Apply() {
    // Screen space is y-up, so a clockwise turn is a negative rotation about Z.
    GetGameObject().GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, -angle_));
    const float v = AxisValue();
    if (v == 0.0f && !published_) return;
    if (Input* input = GetRuntime().GetService<Input>()) input->SetVirtualAxis(axis, v);
    published_ = v != 0.0f;
}

} // namespace Platform::Ui
