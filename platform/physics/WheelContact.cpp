// Wheel step stages up to the load on the tyre: mounts, sprung masses, the ray cast and the suspension.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/WheelStages.h"

namespace Platform::PhysicsDetail {

namespace {

constexpr float BumpStopFactor = 10.0f; // spring rate past full compression, in springs

// Position of `point` (in t's local space) and t's rotation, in the frame of `ancestor` (scaled).
void PoseIn(const Transform& t, const Transform& ancestor, Vector3 point, Vector3& position, Quaternion& rotation) {
    // Climbs from t to the ancestor, applying each level's scale, rotation and offset in turn. The
    // ancestor's own scale comes last, and its rotation and position are left to the caller. When
    // t is the ancestor the loop does not run and the rotation stays identity.
    position = point;
    rotation = Quaternion::Identity();
    for (const Transform* x = &t; x && x != &ancestor; x = x->Parent()) {
        position = x->LocalRotation() * Vector3::Scale(x->LocalScale(), position) + x->LocalPosition();
        rotation = x->LocalRotation() * rotation;
    }
    position = Vector3::Scale(ancestor.LossyScale(), position);
}

btVector3 PointVelocity(const btRigidBody& body, const btVector3& point) {
    // Bullet expects the offset from the centre of mass in world axes here, not a point in body
    // space.
    return body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition());
}

} // namespace

// Both output lists follow the order of b.wheels, so an index means the same wheel in each.
// Settings are sanitized here, before the later stages read them.
void PlaceMounts(BodyRecord& b, const WheelBodyFrame& frame, std::vector<Vector3>& mounts,
                 std::vector<Quaternion>& rotations) {
    mounts.clear();
    rotations.clear();
    for (WheelRecord* w : b.wheels) {
        WheelCollider& wc = *w->component;
        Access::WheelState& state = Access::State(wc);
        const std::string problem = wc.settings.Sanitize();
        // The flag keeps a bad setting from logging again on every step.
        if (!problem.empty() && !state.settingsReported) {
            Log::Warning("wheel collider on \"" + wc.Name() + "\": " + problem);
            state.settingsReported = true;
        }
        Vector3 local;
        Quaternion localRotation;
        PoseIn(wc.GetTransform(), *frame.transform, wc.settings.center, local, localRotation);
        w->mount = ToBt(frame.objectPosition + frame.objectRotation * local);
        // Taken from the centre of mass, because SprungMasses balances its moments about the
        // origin.
        mounts.push_back(local - ToVector3(b.comLocal));
        rotations.push_back(localRotation);
    }
}

// Shares the mass so that the wheels balance about the centre of mass. With 1200 kg on wheels at x
// = ±1, two at z = 1 and two at z = -2, the front pair carry 400 kg each and the rear pair 200 kg
// each.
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
    // A near-zero determinant has no usable inverse, so the equal shares assigned above stand.
    if (std::fabs(det) < 1e-9 * std::max(1.0, sxx * szz)) return; // wheels in a line
    const double l0 = mass * c00 / det, l1 = mass * c01 / det, l2 = mass * c02 / det;
    double total = 0.0;
    for (size_t i = 0; i < n; ++i) {
        // The solution can go negative for a wheel, which cannot pull on the ground. Clamping
        // raises the sum, so the last loop scales the shares back to the full mass.
        out[i] = float(std::max(0.0, l0 + l1 * mounts[i].x + l2 * mounts[i].z));
        total += out[i];
    }
    if (total <= 0.0) {
        out.assign(n, mass / float(n));
        return;
    }
    for (float& m : out) m = float(m * (mass / total));
}

int CastWheelRays(WorldImpl& world, BodyRecord& b, const btVector3& up) {
    int grounded = 0;
    for (WheelRecord* w : b.wheels) {
        const WheelSettings& s = w->component->settings;
        // Starting one radius above the mount still finds ground when the wheel is pushed up past
        // it.
        const btVector3 from = w->mount + up * s.radius;
        const float length = s.suspensionDistance + 2.0f * s.radius;
        RayResult ray;
        w->hit = world.CastRay(from, from - up * length, AllLayers, false, &b, ray);
        // On a miss the contact fields below keep their old values, so w->hit must be checked
        // before they are used.
        if (!w->hit) continue;
        ++grounded;
        // With radius 0.3 and travel 0.2 the ray is 0.8 m long; a hit 0.7 m along it puts the
        // wheel centre 0.1 m below the mount. Negative means above the mount.
        w->hitDistance = ray.fraction * length - 2.0f * s.radius; // mount to wheel centre
        w->point = ray.point;
        w->normal = ray.normal;
        w->groundCollider = ray.collider;
        w->groundBody = ray.collider->body;
    }
    return grounded;
}

SuspensionLoad Suspension(const btRigidBody& body, const WheelRecord& w, Access::WheelState& st,
                          const WheelSettings& s, const WheelDrive& d, float gravity) {
    const btVector3 n = w.normal;
    const BodyRecord* ground = w.groundBody;
    SuspensionLoad out;
    // Measured against the ground's own motion, so riding on a moving body adds no damping.
    out.velocity =
        PointVelocity(body, w.point) - (ground ? PointVelocity(*ground->body, w.point) : btVector3(0, 0, 0));
    const float compression = d.travel - w.hitDistance; // 0 fully extended, travel fully compressed, more past it
    out.preload = st.sprungMass * gravity;
    // At the target compression the spring term is zero and the preload alone carries the wheel's
    // share of the weight.
    float spring = out.preload + s.suspensionSpring.spring * (compression - d.target * d.travel);
    // Comes on top of the normal spring, so the rate past full compression is eleven springs in
    // total.
    if (compression > d.travel) spring += BumpStopFactor * s.suspensionSpring.spring * (compression - d.travel);
    // Velocity along the normal is positive when the body leaves the ground, which lowers the
    // load; the floor at zero keeps the damper from pulling it down.
    out.load = std::max(0.0f, spring - s.suspensionSpring.damper * out.velocity.dot(n));
    // Only the reported length is clamped; the load above uses the raw distance.
    st.suspensionLength = std::clamp(w.hitDistance, 0.0f, d.travel);
    return out;
}

} // namespace Platform::PhysicsDetail
