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
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform::PhysicsDetail {

namespace {

constexpr float HoldEnterSpeed = 0.15f; // m/s of contact sliding below which a wheel holds
constexpr float HoldExitSpeed = 0.5f;   // m/s at which the hold lets go
constexpr float HoldReach = 0.25f;      // m; an anchor further away than this is dropped (teleports)
constexpr float BumpStopFactor = 10.0f; // spring rate past full compression, in springs
// The share of a body's effective mass at a contact that each grounded wheel may bring to rest in one
// step: twice the single-point effective mass over the wheel count matches the body's mass share for
// the usual four-wheel layouts.
constexpr float StopShareFactor = 2.0f;

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
float WrapAngle(float radians) {
    const float wrapped = std::fmod(radians, 2.0f * Math::Pi);
    return wrapped < 0.0f ? wrapped + 2.0f * Math::Pi : wrapped;
}
float Square(float v) { return v * v; }

// New spin under a given tyre torque: implicit damping, the brake opposing the spin's direction and
// never turning it round.
float SpinUnder(float omega, float motor, float brake, float tyreTorque, float damping, float inertia, float dt) {
    const float free = (inertia * omega / dt + motor - tyreTorque) / (inertia / dt + damping);
    const float brakeStep = brake * dt / (inertia + damping * dt);
    if (std::fabs(free) <= brakeStep) return 0.0f;
    return free - Sign(free) * brakeStep;
}

// Position of `point` (in t's local space) and t's rotation, in the frame of `ancestor` (scaled).
void PoseIn(const Transform& t, const Transform& ancestor, Vector3 point, Vector3& position, Quaternion& rotation) {
    position = point;
    rotation = Quaternion::Identity();
    for (const Transform* x = &t; x && x != &ancestor; x = x->Parent()) {
        position = x->LocalRotation() * Vector3::Scale(x->LocalScale(), position) + x->LocalPosition();
        rotation = x->LocalRotation() * rotation;
    }
    position = Vector3::Scale(ancestor.LossyScale(), position);
}

btVector3 PointVelocity(const btRigidBody& body, const btVector3& point) {
    return body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition());
}

// Mass felt at `point` along `direction` by a push there.
float EffectiveMass(const btRigidBody& body, const btVector3& point, const btVector3& direction) {
    const btVector3 arm = (point - body.getCenterOfMassPosition()).cross(direction);
    const float inverse = body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

// Shares of the body's mass carried by each wheel on flat ground: the least-squares spread whose
// centre lies under the centre of mass (in the body's horizontal axes), never negative.
void SprungMasses(const std::vector<Vector3>& mounts, float mass, std::vector<float>& out) {
    const size_t n = mounts.size();
    out.assign(n, n ? mass / float(n) : 0.0f);
    if (n < 3) return;
    double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (const Vector3& m : mounts) {
        sx += m.x, sz += m.z, sxx += double(m.x) * m.x, szz += double(m.z) * m.z, sxz += double(m.x) * m.z;
    }
    // Minimum-norm masses with sum = mass and zero first moments: m = Aᵀ (A Aᵀ)⁻¹ (mass, 0, 0).
    const double a[3][3] = {{double(n), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (std::fabs(det) < 1e-9 * std::max(1.0, sxx * szz)) return; // wheels in a line
    const double l0 = mass * c00 / det, l1 = mass * c01 / det, l2 = mass * c02 / det;
    double total = 0.0;
    for (size_t i = 0; i < n; ++i) {
        out[i] = float(std::max(0.0, l0 + l1 * mounts[i].x + l2 * mounts[i].z));
        total += out[i];
    }
    if (total <= 0.0) {
        out.assign(n, mass / float(n));
        return;
    }
    for (float& m : out) m = float(m * (mass / total));
}

btVector3 AnchorToWorld(const Access::WheelState& s, const BodyRecord* ground) {
    const btVector3 a = ToBt(s.anchor);
    return ground ? ground->body->getCenterOfMassTransform() * a : a;
}

Vector3 AnchorFromWorld(const btVector3& p, const BodyRecord* ground) {
    return ToVector3(ground ? ground->body->getCenterOfMassTransform().invXform(p) : p);
}

} // namespace

void WorldImpl::StepWheels(float dt) {
    for (auto& b : bodies_)
        if (b->inWorld && !b->wheels.empty()) StepBodyWheels(*b, dt);
}

void WorldImpl::StepBodyWheels(BodyRecord& b, float dt) {
    btRigidBody& body = *b.body;
    if (body.isKinematicObject() || !body.isActive()) return;
    const btVector3 up = body.getCenterOfMassTransform().getBasis().getColumn(1);
    const btVector3 com = body.getCenterOfMassPosition();
    Vector3 objectPosition;
    Quaternion objectRotation;
    b.ObjectPose(objectPosition, objectRotation);
    const Transform& bodyTransform = b.component->GetTransform();
    const float gravity = b.component->UseGravity() ? gravity_.Magnitude() : 0.0f;

    // Mounts and sprung masses; the scratch vectors keep their capacity between steps.
    std::vector<Vector3>& mounts = wheelMounts_;
    std::vector<float>& shares = wheelShares_;
    std::vector<Quaternion>& localRotations = wheelRotations_;
    mounts.clear();
    localRotations.clear();
    for (WheelRecord* w : b.wheels) {
        WheelCollider& wc = *w->component;
        Access::WheelState& state = Access::State(wc);
        const std::string problem = wc.settings.Sanitize();
        if (!problem.empty() && !state.settingsReported) {
            Log::Warning("wheel collider on \"" + wc.Name() + "\": " + problem);
            state.settingsReported = true;
        }
        Vector3 local;
        Quaternion localRotation;
        PoseIn(wc.GetTransform(), bodyTransform, wc.settings.center, local, localRotation);
        w->mount = ToBt(objectPosition + objectRotation * local);
        mounts.push_back(local - ToVector3(b.comLocal));
        localRotations.push_back(localRotation);
    }
    SprungMasses(mounts, b.component->Mass(), shares);

    int grounded = 0;
    for (WheelRecord* w : b.wheels) {
        const WheelSettings& s = w->component->settings;
        const btVector3 from = w->mount + up * s.radius;
        const float length = s.suspensionDistance + 2.0f * s.radius;
        RayResult ray;
        w->hit = CastRay(from, from - up * length, AllLayers, false, &b, ray);
        if (!w->hit) continue;
        ++grounded;
        w->hitDistance = ray.fraction * length - 2.0f * s.radius; // mount to wheel centre
        w->point = ray.point;
        w->normal = ray.normal;
        w->groundCollider = ray.collider;
        w->groundBody = ray.collider->body;
    }

    for (size_t i = 0; i < b.wheels.size(); ++i) {
        WheelRecord& w = *b.wheels[i];
        WheelCollider& wc = *w.component;
        Access::WheelState& st = Access::State(wc);
        const WheelSettings& s = wc.settings;
        const WheelFrictionCurve& fc = s.forwardFriction;
        const WheelFrictionCurve& sc = s.sidewaysFriction;
        const float r = s.radius;
        const float d = s.suspensionDistance;
        const float tp = s.suspensionSpring.targetPosition;
        const float inertia = 0.5f * s.mass * r * r;
        const float motor = wc.MotorTorque();
        const float brake = wc.BrakeTorque();
        const float damping = s.wheelDampingRate;
        const float omega = st.angularVelocity;
        st.sprungMass = shares[i];

        if (!w.hit) {
            st.angularVelocity = SpinUnder(omega, motor, brake, 0.0f, damping, inertia, dt);
            st.spinAngle = WrapAngle(st.spinAngle + st.angularVelocity * dt);
            st.grounded = false;
            st.suspensionLength = d;
            st.holding = false;
            st.hitCollider.Reset();
            continue;
        }

        // Suspension.
        const btVector3 n = w.normal;
        const BodyRecord* ground = w.groundBody;
        const btVector3 velocity = PointVelocity(body, w.point) -
                                   (ground ? PointVelocity(*ground->body, w.point) : btVector3(0, 0, 0));
        const float compression = d - w.hitDistance; // 0 fully extended, d fully compressed, more past it
        const float preload = st.sprungMass * gravity;
        float spring = preload + s.suspensionSpring.spring * (compression - tp * d);
        if (compression > d) spring += BumpStopFactor * s.suspensionSpring.spring * (compression - d);
        const float load = std::max(0.0f, spring - s.suspensionSpring.damper * velocity.dot(n));
        st.suspensionLength = std::clamp(w.hitDistance, 0.0f, d);

        // Tyre axes along the ground.
        const Quaternion steered = objectRotation * localRotations[i] * Quaternion::AngleAxis(wc.SteerAngle(), Vector3::Up());
        btVector3 forward = ToBt(steered * Vector3::Forward());
        forward -= n * forward.dot(n);
        if (forward.length2() < 1e-8f) { // pointing into the ground: take the axle's direction instead
            const btVector3 right = ToBt(steered * Vector3::Right());
            forward = (right - n * right.dot(n)).cross(n);
        }
        forward.normalize();
        const btVector3 side = n.cross(forward);
        const float vLong = velocity.dot(forward);
        const float vSide = velocity.dot(side);
        const float slipSpeed = std::max(std::fabs(vLong), WheelCollider::SlipSpeedFloor);
        const btVector3 at = w.mount - up * ((1.0f - tp) * d + r - s.forceAppPointDistance);
        const float stopLong = StopShareFactor * EffectiveMass(body, at, forward) / float(grounded) / dt;
        const float stopSide = StopShareFactor * EffectiveMass(body, at, side) / float(grounded) / dt;

        // Forward: spin solved together with the linear part of the curve.
        const float slope = fc.stiffness * fc.extremumValue / fc.extremumSlip * load / slipSpeed; // N per m/s
        const float denominator = inertia / dt + slope * r * r + damping;
        const float base = inertia * omega / dt + motor + slope * vLong * r;
        float spin = 0.0f;
        bool locked = false;
        if (base - brake > 0.0f) spin = (base - brake) / denominator;
        else if (base + brake < 0.0f) spin = (base + brake) / denominator;
        else locked = true;
        float slip = (spin * r - vLong) / slipSpeed;
        float forceLong = slope * (spin * r - vLong);
        bool spinFromForce = false;
        if (std::fabs(slip) > fc.extremumSlip) {
            forceLong = Sign(slip) * fc.Evaluate(slip) * fc.stiffness * load;
            spinFromForce = true;
        }
        if (std::fabs(forceLong) > stopLong * std::fabs(spin * r - vLong)) {
            forceLong = Sign(forceLong) * stopLong * std::fabs(spin * r - vLong);
            spinFromForce = true;
        }
        // Sideways.
        const float slipAngle = std::atan2(vSide, slipSpeed);
        float forceSide = -Sign(vSide) * sc.Evaluate(slipAngle) * sc.stiffness * load;
        if (std::fabs(forceSide) > stopSide * std::fabs(vSide)) forceSide = -vSide * stopSide;
        // Friction ellipse.
        const float maxLong = fc.PeakGrip() * load;
        const float maxSide = sc.PeakGrip() * load;
        auto usage = [&](float fl, float fs) {
            return (maxLong > 0.0f ? Square(fl / maxLong) : 0.0f) + (maxSide > 0.0f ? Square(fs / maxSide) : 0.0f);
        };
        if (const float u = usage(forceLong, forceSide); u > 1.0f) {
            const float k = 1.0f / std::sqrt(u);
            forceLong *= k;
            forceSide *= k;
            spinFromForce = true;
        }

        // Static hold.
        Ref<Collider> groundRef = w.groundCollider->component;
        const float sliding = std::sqrt(vLong * vLong + vSide * vSide);
        if (st.holding && (sliding > HoldExitSpeed || st.anchorGround != groundRef)) st.holding = false;
        if (!st.holding && sliding < HoldEnterSpeed && load > 0.0f) {
            st.holding = true;
            st.anchorGround = groundRef;
            st.anchor = AnchorFromWorld(w.point, ground);
        }
        if (st.holding) {
            btVector3 offset = w.point - AnchorToWorld(st, ground);
            offset -= n * offset.dot(n);
            if (offset.length() > HoldReach) {
                st.anchor = AnchorFromWorld(w.point, ground);
                offset.setZero();
            }
            const float offLong = offset.dot(forward);
            const float offSide = offset.dot(side);
            // Damping equal to the sideways curve's low-speed slope, stiffness critical for the wheel's
            // share of the mass (restLoad / g).
            const float restLoad = preload > 0.0f ? preload : load;
            const float restMass = st.sprungMass > 0.0f ? st.sprungMass : restLoad / 9.81f;
            const float damper = sc.stiffness * sc.extremumValue / sc.extremumSlip * restLoad / WheelCollider::SlipSpeedFloor;
            const float stiffness = restMass > 0.0f ? damper * damper / (4.0f * restMass) : 0.0f;
            const float holdSide = -stiffness * offSide - damper * vSide;
            float holdLong = -stiffness * offLong - damper * vLong;
            bool holdsLong = locked && brake > 0.0f && std::fabs(motor - holdLong * r) <= brake;
            if (!holdsLong) {
                // Only sideways: the anchor slides along with the rolling wheel.
                st.anchor = AnchorFromWorld(AnchorToWorld(st, ground) + forward * offLong, ground);
                holdLong = forceLong;
            }
            if (usage(holdLong, holdSide) > 1.0f) {
                st.holding = false; // breaks away; the slip forces above stand
            } else {
                forceSide = holdSide;
                if (holdsLong) {
                    forceLong = holdLong;
                    spin = 0.0f;
                    spinFromForce = false;
                }
            }
        }

        if (spinFromForce) spin = SpinUnder(omega, motor, brake, forceLong * r, damping, inertia, dt);
        slip = (spin * r - vLong) / slipSpeed;

        const btVector3 force = n * load + forward * forceLong + side * forceSide;
        b.force += force;
        b.torque += (at - com).cross(force);
        if (ground && !ground->body->isKinematicObject()) {
            BodyRecord& g = *w.groundBody;
            g.force -= force;
            g.torque -= (w.point - g.body->getCenterOfMassPosition()).cross(force);
            Wake(g);
        }

        st.angularVelocity = spin;
        st.spinAngle = WrapAngle(st.spinAngle + spin * dt);
        st.grounded = true;
        st.hitCollider = groundRef;
        WheelHit& hit = st.hit;
        hit.point = ToVector3(w.point);
        hit.normal = ToVector3(n);
        hit.forwardDir = ToVector3(forward);
        hit.sidewaysDir = ToVector3(side);
        hit.force = load;
        hit.forwardSlip = slip;
        hit.sidewaysSlip = slipAngle;
        hit.collider = nullptr;
    }
}

} // namespace Platform::PhysicsDetail
