// The wheel colliders of one body, once per fixed step, before the body's forces are integrated.
//
// Per wheel: a ray from one radius above the mount point along the body's down axis; a spring
// preloaded with the wheel's share of the body's weight (so the body rests at the target position),
// plus the damper on the contact's normal speed, never pulling; the tyre forces from the slip curves
// scaled by that load. The wheel's spin is solved implicitly with the linear part of the forward
// curve (the spin inertia is tiny next to the tyre's stiffness); past the extremum the saturated force
// is applied and the spin follows explicitly. No tyre force may more than stop the contact's sliding
// within the step, which keeps stiff tyres calm at low speed and on hard landings; a friction ellipse
// bounds the two forces together. Below HoldEnterSpeed a wheel ties its contact to a ground anchor with
// a critically damped spring: sideways always, lengthwise while the brake holds the wheel still, so a
// braked car stands on a slope instead of creeping down it.
//
// The stages, in order (WheelStages.h; WheelContact.cpp and WheelTyre.cpp): mounts and sprung masses,
// ray cast, suspension, tyre axes, tyre forces, static hold, spin, reactions.
#include <cmath>

#include "platform/physics/WheelStages.h"

namespace Platform::PhysicsDetail {

namespace {

float WrapAngle(float radians) {
    const float wrapped = std::fmod(radians, 2.0f * Math::Pi);
    return wrapped < 0.0f ? wrapped + 2.0f * Math::Pi : wrapped;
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
    st.suspensionLength = d.travel;
    st.holding = false;
    st.hitCollider.Reset();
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

void WorldImpl::StepWheels(float dt) {
    for (auto& b : bodies_)
        if (b->inWorld && !b->wheels.empty()) StepBodyWheels(*b, dt);
}

void WorldImpl::StepBodyWheels(BodyRecord& b, float dt) {
    btRigidBody& body = *b.body;
    if (body.isKinematicObject() || !body.isActive()) return;
    WheelBodyFrame frame;
    frame.up = body.getCenterOfMassTransform().getBasis().getColumn(1);
    frame.com = body.getCenterOfMassPosition();
    b.ObjectPose(frame.objectPosition, frame.objectRotation);
    frame.transform = &b.component->GetTransform();
    frame.gravity = b.component->UseGravity() ? gravity_.Magnitude() : 0.0f;

    // The scratch vectors keep their capacity between steps.
    PlaceMounts(b, frame, wheelMounts_, wheelRotations_);
    SprungMasses(wheelMounts_, b.component->Mass(), wheelShares_);
    const int grounded = CastWheelRays(*this, b, frame.up);

    for (size_t i = 0; i < b.wheels.size(); ++i) {
        WheelRecord& w = *b.wheels[i];
        WheelCollider& wc = *w.component;
        Access::WheelState& st = Access::State(wc);
        const WheelSettings& s = wc.settings;
        const WheelDrive drive = ReadDrive(wc, st);
        st.sprungMass = wheelShares_[i];
        if (!w.hit) {
            SpinInAir(st, drive, dt);
            continue;
        }
        const SuspensionLoad sus = Suspension(body, w, st, s, drive, frame.gravity);
        const TyreAxes axes =
            TyreAxesAt(body, w, frame, wheelRotations_[i], wc.SteerAngle(), s, drive, sus, grounded, dt);
        TyreForces tyre = SolveTyre(s, drive, sus, axes, dt);
        StaticHold(w, st, s, drive, sus, axes, tyre);
        const float slip = SettleSpin(drive, axes, tyre, dt);
        const btVector3 force = w.normal * sus.load + axes.forward * tyre.forceLong + axes.side * tyre.forceSide;
        ApplyReactions(*this, b, w, frame, axes.at, force);
        RecordContact(w, st, sus, axes, tyre, slip, dt);
    }
}

} // namespace Platform::PhysicsDetail
