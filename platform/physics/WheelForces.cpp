// Wheel step stages once per wheel on the ground: suspension, tyre axes, tyre forces, static hold,
// spin, reactions; and the spin of a wheel in the air. Kept in one file so that they inline into the
// two entry points at the end (see WheelStages.h).
#include <algorithm>
#include <cmath>

#include "platform/physics/WheelStages.h"

namespace Platform::PhysicsDetail {

namespace {

constexpr float BumpStopFactor = 10.0f; // spring rate past full compression, in springs
constexpr float BumpStopReturn = 0.1f;  // share of the bump stop's force on the way back from a hard hit
constexpr float HardStopSpeed = 4.0f;   // m/s of closing speed that makes a hit hard
constexpr float HoldEnterSpeed = 0.15f; // m/s of contact sliding below which a wheel holds
constexpr float HoldExitSpeed = 0.5f;   // m/s at which the hold lets go
constexpr float HoldReach = 0.25f;      // m; an anchor further away than this is dropped (teleports)
// The share of a body's effective mass at a contact that each grounded wheel may bring to rest in one
// step: twice the single-point effective mass over the wheel count matches the body's mass share for
// the usual four-wheel layouts.
constexpr float StopShareFactor = 2.0f;

// One wheel's settings and inputs, read once at the start of its step.
struct WheelDrive {
    float radius;  // m
    float travel;  // suspension distance, m
    float target;  // rest position as a fraction of the travel
    float inertia; // kg·m² about the axle
    float motor;   // N·m
    float brake;   // N·m
    float damping; // N·m·s
    float omega;   // rad/s going into the step
};

// Suspension: the contact's relative velocity and the spring and damper load on the normal.
struct SuspensionLoad {
    btVector3 velocity; // contact point relative to the ground, m/s
    float preload;      // N: the wheel's share of the weight
    float load;         // N along the normal, never pulling
};

// The tyre's axes along the ground and what the body can take at the contact.
struct TyreAxes {
    btVector3 forward, side;  // unit, in the ground plane
    btVector3 at;             // where the forces apply, world
    float vLong, vSide;       // contact sliding, m/s
    float slipSpeed;          // m/s, at least the slip speed floor
    float stopLong, stopSide; // N per m/s that would stop the sliding within the step
};

// Tyre forces: the forward force with the spin solved against it, the sideways force and the friction
// ellipse over both; the static hold may replace them.
struct TyreForces {
    float forceLong = 0.0f, forceSide = 0.0f; // N
    float spin = 0.0f;                        // rad/s leaving the step
    float slipAngle = 0.0f;                   // rad
    float maxLong = 0.0f, maxSide = 0.0f;     // peak grip at this load, N
    bool locked = false;                      // the brake holds the wheel still
    bool spinFromForce = false;               // the spin must follow the applied force explicitly
    bool sliding = false;                     // slip past the curve's extremum: the tyre slides lengthwise
};

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
float Square(float v) { return v * v; }
float WrapAngle(float radians) {
    const float wrapped = std::fmod(radians, 2.0f * Math::Pi);
    return wrapped < 0.0f ? wrapped + 2.0f * Math::Pi : wrapped;
}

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

btVector3 PointVelocity(const btRigidBody& body, const btVector3& point) {
    return body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition());
}

// New spin under a given tyre torque: implicit damping, the brake opposing the spin's direction and
// never turning it round.
float SpinUnder(float omega, float motor, float brake, float tyreTorque, float damping, float inertia, float dt) {
    const float free = (inertia * omega / dt + motor - tyreTorque) / (inertia / dt + damping);
    const float brakeStep = brake * dt / (inertia + damping * dt);
    if (std::fabs(free) <= brakeStep) return 0.0f;
    return free - Sign(free) * brakeStep;
}

// Read after the mounts stage, which may have fixed the settings.
WheelDrive ReadDrive(const WheelCollider& wc, const Access::WheelState& st) {
    const WheelSettings& s = wc.settings;
    const float r = s.radius;
    return {r, s.suspensionDistance, s.suspensionSpring.targetPosition, 0.5f * s.mass * r * r,
            wc.MotorTorque(), wc.BrakeTorque(), s.wheelDampingRate, st.angularVelocity};
}

// A wheel off the ground: it spins under its motor and brake alone.
void SpinInAir(Access::WheelState& st, const WheelDrive& d, float dt) {
    st.angularVelocity = SpinUnder(d.omega, d.motor, d.brake, 0.0f, d.damping, d.inertia, dt);
    st.spinAngle = WrapAngle(st.spinAngle + st.angularVelocity * dt);
    st.grounded = false;
    st.hardStop = false;
    st.suspensionLength = d.travel;
    st.holding = false;
    st.hitCollider.Reset();
}

// Suspension.
SuspensionLoad Suspension(const btRigidBody& body, const WheelRecord& w, Access::WheelState& st,
                          const WheelSettings& s, const WheelDrive& d, float gravity) {
    const btVector3 n = w.normal;
    const BodyRecord* ground = w.groundBody;
    SuspensionLoad out;
    out.velocity =
        PointVelocity(body, w.point) - (ground ? PointVelocity(*ground->body, w.point) : btVector3(0, 0, 0));
    const float compression = d.travel - w.hitDistance; // 0 fully extended, travel fully compressed, more past it
    out.preload = st.sprungMass * gravity;
    float spring = out.preload + s.suspensionSpring.spring * (compression - d.target * d.travel);
    const float closing = out.velocity.dot(n); // m/s, negative while the wheel is pressed in
    if (compression > d.travel) {
        // The bump stop is stiff. Reached at a landing's speed it is lossy like rubber, full force
        // while pressed in and a part of it on the way back, so the landing's energy does not come back
        // as a bounce; reached slowly (a ramp's curve, a kerb) it is a plain spring.
        if (closing < -HardStopSpeed) st.hardStop = true;
        const float stop = BumpStopFactor * s.suspensionSpring.spring * (compression - d.travel);
        spring += st.hardStop && closing > 0.0f ? BumpStopReturn * stop : stop;
    } else {
        st.hardStop = false;
    }
    out.load = std::max(0.0f, spring - s.suspensionSpring.damper * closing);
    st.suspensionLength = std::clamp(w.hitDistance, 0.0f, d.travel);
    return out;
}

// Tyre axes: the ground-plane axes of the steered wheel and the force that stops its sliding.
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

// Share of the friction ellipse two forces use: 1 at its edge.
float FrictionUsage(const TyreForces& t, float forceLong, float forceSide) {
    return (t.maxLong > 0.0f ? Square(forceLong / t.maxLong) : 0.0f) +
           (t.maxSide > 0.0f ? Square(forceSide / t.maxSide) : 0.0f);
}

// Tyre forces.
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

// Static hold: below the hold speed the contact is tied to a ground anchor, which may replace the tyre
// forces (and stop the spin when the brake also holds it lengthwise).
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

// Spin: the spin leaving the step, and the forward slip it gives.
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

// Reactions: the wheel's force on the body at the application point, and its opposite on a dynamic
// ground body at the contact.
void ApplyReactions(WorldImpl& world, BodyRecord& b, const WheelRecord& w, const WheelBodyFrame& frame,
                    const btVector3& at, const btVector3& force) {
    b.force += force;
    b.torque += (at - frame.com).cross(force);
    if (w.groundBody && !w.groundBody->body->isKinematicObject()) {
        BodyRecord& g = *w.groundBody;
        g.force -= force;
        g.torque -= (w.point - g.body->getCenterOfMassPosition()).cross(force);
        world.Wake(g);
    }
}

// What the component reads back after the step.
void RecordContact(const WheelRecord& w, Access::WheelState& st, const SuspensionLoad& sus, const TyreAxes& axes,
                   const TyreForces& tyre, float slip, float dt) {
    st.angularVelocity = tyre.spin;
    st.spinAngle = WrapAngle(st.spinAngle + tyre.spin * dt);
    st.grounded = true;
    st.hitCollider = w.groundCollider->component;
    WheelHit& hit = st.hit;
    hit.point = ToVector3(w.point);
    hit.normal = ToVector3(w.normal);
    hit.forwardDir = ToVector3(axes.forward);
    hit.sidewaysDir = ToVector3(axes.side);
    hit.force = sus.load;
    hit.forwardSlip = slip;
    hit.sidewaysSlip = tyre.slipAngle;
    hit.collider = nullptr;
}

} // namespace

void StepWheelInAir(WheelCollider& wc, float dt) {
    Access::WheelState& st = Access::State(wc);
    SpinInAir(st, ReadDrive(wc, st), dt);
}

void StepWheelOnGround(WorldImpl& world, BodyRecord& b, WheelRecord& w, const WheelBodyFrame& frame,
                       const Quaternion& localRotation, int grounded, float dt) {
    const btRigidBody& body = *b.body;
    WheelCollider& wc = *w.component;
    Access::WheelState& st = Access::State(wc);
    const WheelSettings& s = wc.settings;
    const WheelDrive drive = ReadDrive(wc, st);
    const SuspensionLoad sus = Suspension(body, w, st, s, drive, frame.gravity);
    const TyreAxes axes = TyreAxesAt(body, w, frame, localRotation, wc.SteerAngle(), s, drive, sus, grounded, dt);
    TyreForces tyre = SolveTyre(s, drive, sus, axes, dt);
    StaticHold(w, st, s, drive, sus, axes, tyre);
    const float slip = SettleSpin(drive, axes, tyre, dt);
    const btVector3 force = w.normal * sus.load + axes.forward * tyre.forceLong + axes.side * tyre.forceSide;
    ApplyReactions(world, b, w, frame, axes.at, force);
    RecordContact(w, st, sus, axes, tyre, slip, dt);
}

} // namespace Platform::PhysicsDetail
