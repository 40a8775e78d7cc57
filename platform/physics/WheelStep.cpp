// The wheel colliders of one body, once per fixed step, before the body's forces are integrated.
//
// Per wheel: a ray from one radius above the mount point along the body's down axis; a spring
// preloaded with the wheel's share of the body's weight (so the body rests at the target position),
// plus the damper on the contact's normal speed, never pulling; the tyre forces from the slip curves
// scaled by that load. The wheel's spin is solved implicitly with the linear part of the forward
// curve (the spin inertia is tiny next to the tyre's stiffness); past the extremum the saturated force
// is applied and the spin follows explicitly. No tyre force may more than stop the contact's sliding
// within the step, which keeps stiff tyres calm at low speed and on hard landings; a friction ellipse
// bounds the two forces together. Below a hold speed a wheel ties its contact to a ground anchor with
// a critically damped spring: sideways always, lengthwise while the brake holds the wheel still, so a
// braked car stands on a slope instead of creeping down it.
//
// Here the body's stages: mounts and sprung masses, then the ray cast; each wheel's (suspension, tyre
// axes, tyre forces, static hold, spin, reactions) are in WheelForces.cpp.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/WheelStages.h"

namespace Platform::PhysicsDetail {

namespace {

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

// Mounts: each wheel's world mount point (into its record), its mount relative to the centre of mass
// and its rotation in the body's frame; impossible settings are fixed and reported once per wheel.
void PlaceMounts(BodyRecord& b, const WheelBodyFrame& frame, std::vector<Vector3>& mounts,
                 std::vector<Quaternion>& rotations) {
    mounts.clear();
    rotations.clear();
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
        PoseIn(wc.GetTransform(), *frame.transform, wc.settings.center, local, localRotation);
        w->mount = ToBt(frame.objectPosition + frame.objectRotation * local);
        mounts.push_back(local - ToVector3(b.comLocal));
        rotations.push_back(localRotation);
    }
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

// Ray cast: fills each record's hit; returns how many wheels touch the ground.
int CastWheelRays(WorldImpl& world, BodyRecord& b, const btVector3& up) {
    int grounded = 0;
    for (WheelRecord* w : b.wheels) {
        const WheelSettings& s = w->component->settings;
        const btVector3 from = w->mount + up * s.radius;
        const float length = s.suspensionDistance + 2.0f * s.radius;
        RayResult ray;
        w->hit = world.CastRay(from, from - up * length, AllLayers, false, &b, ray);
        if (!w->hit) continue;
        ++grounded;
        w->hitDistance = ray.fraction * length - 2.0f * s.radius; // mount to wheel centre
        w->point = ray.point;
        w->normal = ray.normal;
        w->groundCollider = ray.collider;
        w->groundBody = ray.collider->body;
    }
    return grounded;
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
        Access::State(*w.component).sprungMass = wheelShares_[i];
        if (w.hit) StepWheelOnGround(*this, b, w, frame, wheelRotations_[i], grounded, dt);
        else StepWheelInAir(*w.component, dt);
    }
}

} // namespace Platform::PhysicsDetail
