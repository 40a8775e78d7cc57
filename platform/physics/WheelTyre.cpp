// Wheel step stages from the load to the tyre's forces: the tyre's axes, the slip forces with the
// spin solved against them, the friction ellipse and the static hold.
#include <algorithm>
#include <cmath>

#include "platform/physics/WheelStages.h"

namespace Platform::PhysicsDetail {

namespace {

constexpr float HoldEnterSpeed = 0.15f; // m/s of contact sliding below which a wheel holds
constexpr float HoldExitSpeed = 0.5f;   // m/s at which the hold lets go
constexpr float HoldReach = 0.25f;      // m; an anchor further away than this is dropped (teleports)
// The share of a body's effective mass at a contact that each grounded wheel may bring to rest in one
// step: twice the single-point effective mass over the wheel count matches the body's mass share for
// the usual four-wheel layouts.
constexpr float StopShareFactor = 2.0f;

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
float Square(float v) { return v * v; }

// Mass felt at `point` along `direction` by a push there.
float EffectiveMass(const btRigidBody& body, const btVector3& point, const btVector3& direction) {
    const btVector3 arm = (point - body.getCenterOfMassPosition()).cross(direction);
    const float inverse = body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

btVector3 AnchorToWorld(const Access::WheelState& s, const BodyRecord* ground) {
    const btVector3 a = ToBt(s.anchor);
    return ground ? ground->body->getCenterOfMassTransform() * a : a;
}

Vector3 AnchorFromWorld(const btVector3& p, const BodyRecord* ground) {
    return ToVector3(ground ? ground->body->getCenterOfMassTransform().invXform(p) : p);
}

} // namespace

float SpinUnder(float omega, float motor, float brake, float tyreTorque, float damping, float inertia, float dt) {
    const float free = (inertia * omega / dt + motor - tyreTorque) / (inertia / dt + damping);
    const float brakeStep = brake * dt / (inertia + damping * dt);
    if (std::fabs(free) <= brakeStep) return 0.0f;
    return free - Sign(free) * brakeStep;
}

TyreAxes TyreAxesAt(const btRigidBody& body, const WheelRecord& w, const WheelBodyFrame& frame,
                    const Quaternion& localRotation, float steerAngle, const WheelSettings& s,
                    const WheelDrive& d, const SuspensionLoad& sus, int grounded, float dt) {
    const btVector3 n = w.normal;
    const Quaternion steered = frame.objectRotation * localRotation * Quaternion::AngleAxis(steerAngle, Vector3::Up());
    TyreAxes out;
    btVector3& forward = out.forward;
    forward = ToBt(steered * Vector3::Forward());
    forward -= n * forward.dot(n);
    if (forward.length2() < 1e-8f) { // pointing into the ground: take the axle's direction instead
        const btVector3 right = ToBt(steered * Vector3::Right());
        forward = (right - n * right.dot(n)).cross(n);
    }
    forward.normalize();
    out.side = n.cross(forward);
    out.vLong = sus.velocity.dot(forward);
    out.vSide = sus.velocity.dot(out.side);
    out.slipSpeed = std::max(std::fabs(out.vLong), WheelCollider::SlipSpeedFloor);
    out.at = w.mount - frame.up * ((1.0f - d.target) * d.travel + d.radius - s.forceAppPointDistance);
    out.stopLong = StopShareFactor * EffectiveMass(body, out.at, forward) / float(grounded) / dt;
    out.stopSide = StopShareFactor * EffectiveMass(body, out.at, out.side) / float(grounded) / dt;
    return out;
}

TyreForces SolveTyre(const WheelSettings& s, const WheelDrive& d, const SuspensionLoad& sus, const TyreAxes& axes,
                     float dt) {
    const WheelFrictionCurve& fc = s.forwardFriction;
    const WheelFrictionCurve& sc = s.sidewaysFriction;
    const float r = d.radius, vLong = axes.vLong, vSide = axes.vSide, load = sus.load;
    TyreForces t;

    // Forward: spin solved together with the linear part of the curve.
    const float slope = fc.stiffness * fc.extremumValue / fc.extremumSlip * load / axes.slipSpeed; // N per m/s
    const float denominator = d.inertia / dt + slope * r * r + d.damping;
    const float base = d.inertia * d.omega / dt + d.motor + slope * vLong * r;
    if (base - d.brake > 0.0f) t.spin = (base - d.brake) / denominator;
    else if (base + d.brake < 0.0f) t.spin = (base + d.brake) / denominator;
    else t.locked = true;
    const float slip = (t.spin * r - vLong) / axes.slipSpeed;
    t.forceLong = slope * (t.spin * r - vLong);
    if (std::fabs(slip) > fc.extremumSlip) {
        t.forceLong = Sign(slip) * fc.Evaluate(slip) * fc.stiffness * load;
        t.spinFromForce = true;
        t.sliding = true;
    }
    if (std::fabs(t.forceLong) > axes.stopLong * std::fabs(t.spin * r - vLong)) {
        t.forceLong = Sign(t.forceLong) * axes.stopLong * std::fabs(t.spin * r - vLong);
        t.spinFromForce = true;
    }
    // Sideways.
    t.slipAngle = std::atan2(vSide, axes.slipSpeed);
    t.forceSide = -Sign(vSide) * sc.Evaluate(t.slipAngle) * sc.stiffness * load;
    if (std::fabs(t.forceSide) > axes.stopSide * std::fabs(vSide)) t.forceSide = -vSide * axes.stopSide;
    // Friction ellipse.
    t.maxLong = fc.PeakGrip() * load;
    t.maxSide = sc.PeakGrip() * load;
    if (const float u = FrictionUsage(t, t.forceLong, t.forceSide); u > 1.0f) {
        const float k = 1.0f / std::sqrt(u);
        t.forceLong *= k;
        t.forceSide *= k;
        t.spinFromForce = true;
    }
    return t;
}

float FrictionUsage(const TyreForces& t, float forceLong, float forceSide) {
    return (t.maxLong > 0.0f ? Square(forceLong / t.maxLong) : 0.0f) +
           (t.maxSide > 0.0f ? Square(forceSide / t.maxSide) : 0.0f);
}

void StaticHold(const WheelRecord& w, Access::WheelState& st, const WheelSettings& s, const WheelDrive& d,
                const SuspensionLoad& sus, const TyreAxes& axes, TyreForces& tyre) {
    const WheelFrictionCurve& sc = s.sidewaysFriction;
    const BodyRecord* ground = w.groundBody;
    const float vLong = axes.vLong, vSide = axes.vSide, load = sus.load;
    const Ref<Collider> groundRef = w.groundCollider->component;
    const float sliding = std::sqrt(vLong * vLong + vSide * vSide);
    if (st.holding && (sliding > HoldExitSpeed || st.anchorGround != groundRef)) st.holding = false;
    if (!st.holding && sliding < HoldEnterSpeed && load > 0.0f) {
        st.holding = true;
        st.anchorGround = groundRef;
        st.anchor = AnchorFromWorld(w.point, ground);
    }
    if (!st.holding) return;

    const btVector3 n = w.normal;
    btVector3 offset = w.point - AnchorToWorld(st, ground);
    offset -= n * offset.dot(n);
    if (offset.length() > HoldReach) {
        st.anchor = AnchorFromWorld(w.point, ground);
        offset.setZero();
    }
    const float offLong = offset.dot(axes.forward);
    const float offSide = offset.dot(axes.side);
    // Damping equal to the sideways curve's low-speed slope, stiffness critical for the wheel's share of
    // the mass (restLoad / g).
    const float restLoad = sus.preload > 0.0f ? sus.preload : load;
    const float restMass = st.sprungMass > 0.0f ? st.sprungMass : restLoad / 9.81f;
    const float damper = sc.stiffness * sc.extremumValue / sc.extremumSlip * restLoad / WheelCollider::SlipSpeedFloor;
    const float stiffness = restMass > 0.0f ? damper * damper / (4.0f * restMass) : 0.0f;
    const float holdSide = -stiffness * offSide - damper * vSide;
    float holdLong = -stiffness * offLong - damper * vLong;
    const bool holdsLong = tyre.locked && d.brake > 0.0f && std::fabs(d.motor - holdLong * d.radius) <= d.brake;
    if (!holdsLong) {
        // Only sideways: the anchor slides along with the rolling wheel.
        st.anchor = AnchorFromWorld(AnchorToWorld(st, ground) + axes.forward * offLong, ground);
        holdLong = tyre.forceLong;
    }
    if (FrictionUsage(tyre, holdLong, holdSide) > 1.0f) {
        st.holding = false; // breaks away; the slip forces stand
        return;
    }
    tyre.forceSide = holdSide;
    if (holdsLong) {
        tyre.forceLong = holdLong;
        tyre.spin = 0.0f;
        tyre.spinFromForce = false;
    }
}

float SettleSpin(const WheelDrive& d, const TyreAxes& axes, TyreForces& tyre, float dt) {
    if (!tyre.spinFromForce) return (tyre.spin * d.radius - axes.vLong) / axes.slipSpeed;
    // A sliding tyre pushes the car with the curve's lower sliding force, but its grip works back on
    // the wheel at least as hard as at the peak: otherwise a motor (or brake) between the two forces
    // keeps a wheel that spun up in the air (or locked) sliding for good, and a car that lands with the
    // throttle held never regains grip. The difference is what the sliding contact turns into heat.
    // The peak is what the friction ellipse leaves lengthwise beside the sideways force.
    float reaction = tyre.forceLong;
    if (tyre.sliding && tyre.maxLong > 0.0f) {
        const float side = tyre.maxSide > 0.0f ? std::min(1.0f, Square(tyre.forceSide / tyre.maxSide)) : 0.0f;
        const float peak = tyre.maxLong * std::sqrt(1.0f - side);
        if (std::fabs(reaction) < peak) reaction = Sign(reaction) * peak;
    }
    const float before = d.omega * d.radius - axes.vLong;
    tyre.spin = SpinUnder(d.omega, d.motor, d.brake, reaction * d.radius, d.damping, d.inertia, dt);
    // The grip brings the spin back to the road speed, never past it within one step.
    if (tyre.sliding && before * (tyre.spin * d.radius - axes.vLong) < 0.0f) tyre.spin = axes.vLong / d.radius;
    return (tyre.spin * d.radius - axes.vLong) / axes.slipSpeed;
}

} // namespace Platform::PhysicsDetail
