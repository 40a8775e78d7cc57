/*
 * Keeps a wheel's driver inputs and hands back what the physics step computed. The setters clean
 * and store a value and wake the attached body only when it changed. The getters read state_,
 * which the step writes, so they describe the last step. record_ ties the wheel to its physics
 * world: enabling adds the wheel there, and disabling or destroying it removes it.
 */
#include "platform/physics/WheelCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform {

using namespace PhysicsDetail;

namespace {
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
} // namespace

WheelCollider::~WheelCollider() {
    if (record_) record_->world->RemoveWheel(*this);
}

void WheelCollider::SetMotorTorque(float newtonMetres) {
    // NaN never equals itself, so letting one through would defeat the equality test below as well
    // as poison the step.
    newtonMetres = FiniteOr(newtonMetres, 0.0f);
    if (newtonMetres == motorTorque_) return;
    motorTorque_ = newtonMetres;
    WakeBody();
}

void WheelCollider::SetBrakeTorque(float newtonMetres) {
    newtonMetres = FiniteOr(newtonMetres, 0.0f);
    if (newtonMetres < 0.0f) {
        Log::Warning("wheel collider on \"" + Name() + "\": brake torque " + std::to_string(newtonMetres) +
                     " is negative; using 0");
        newtonMetres = 0.0f;
    }
    if (newtonMetres == brakeTorque_) return;
    brakeTorque_ = newtonMetres;
    WakeBody();
}

void WheelCollider::SetSteerAngle(float degrees) {
    degrees = FiniteOr(degrees, 0.0f);
    if (degrees == steerAngle_) return;
    steerAngle_ = degrees;
    WakeBody();
}

// For example, 10 rad/s gives about 95.5 rpm.
float WheelCollider::Rpm() const { return state_.angularVelocity * (60.0f / (2.0f * Math::Pi)); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!state_.grounded) return false;
    hit = state_.hit;
    // The stored hit carries no pointer; the collider is looked up from its reference at each
    // call.
    hit.collider = state_.hitCollider.Get();
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = GetTransform();
    const RigidBody* body = AttachedRigidBody();
    const Vector3 up = body ? body->GetTransform().Up() : t.Up();
    // Without a record there is no simulated length yet, so the rest length stands in: 0.3 m of
    // travel with target 0.4 gives 0.18 m.
    const float length = record_ ? state_.suspensionLength
                                 : settings.suspensionDistance * (1.0f - settings.suspensionSpring.targetPosition);
    position = t.TransformPoint(settings.center) - up * length;
    // The rightmost rotation applies first: the wheel spins about its own axle, then steering
    // turns that axle.
    rotation = t.Rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::Up()) *
               Quaternion::AngleAxis(state_.spinAngle * Math::Rad2Deg, Vector3::Right());
}

RigidBody* WheelCollider::AttachedRigidBody() const {
    // The record's body is used only while it is resolved; otherwise the parent chain is searched
    // afresh.
    if (record_ && !record_->resolveDirty) return record_->body ? record_->body->component : nullptr;
    // Not placed yet (a Start before the first step): the body it will push.
    return PhysicsDetail::NearestEnabledBody(GetTransform());
}

void WheelCollider::WakeBody() {
    if (record_ && record_->body) record_->world->Wake(*record_->body);
}

void WheelCollider::OnEnable() {
    if (WorldImpl* world = WorldOf(*this, true)) world->AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (record_) record_->world->RemoveWheel(*this);
}

} // namespace Platform
