#include "platform/render/ContactShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Platform {
namespace {

// Above the ground by this much (m), with a depth offset as well, so it never fights the road.
constexpr float Lift = 0.02f;

struct ProbeState {
    ContactShadow::GroundProbe probe;
};

} // namespace

ContactShadow::Quad ContactShadow::Place(float ground) const {
    const Transform& t = GetTransform();
    Quad q;
    // Level axes from the yaw: the forward flattened, or the right when the object points straight
    // up or down.
    Vector3 forward(t.Forward().x, 0.0f, t.Forward().z);
    if (forward.SqrMagnitude() < 1e-6f) {
        const Vector3 right(t.Right().x, 0.0f, t.Right().z);
        forward = right.SqrMagnitude() < 1e-6f ? Vector3::Forward() : Vector3(-right.z, 0.0f, right.x);
    }
    q.forward = forward.Normalized();
    q.right = Vector3::Cross(Vector3::Up(), q.forward);
    const Vector3 origin = t.Position();
    const float lift = origin.y - ground - restHeight;
    if (lift < -0.5f * std::max(fadeHeight, 0.01f)) return q; // well under the ground: nothing shows
    const float rise = std::clamp(lift / std::max(fadeHeight, 0.01f), 0.0f, 1.0f);
    q.alpha = std::clamp(opacity, 0.0f, 1.0f) * (1.0f - rise) * (1.0f - rise);
    // Higher up, the patch spreads and blurs.
    q.blur = std::max(softness, 0.01f) * (1.0f + 2.0f * rise);
    q.halfSize = Vector2(std::max(footprint.x, 0.0f), std::max(footprint.y, 0.0f)) * (0.5f * (1.0f + 0.25f * rise));
    q.halfExtent = Vector2(q.halfSize.x + q.blur, q.halfSize.y + q.blur);
    q.cornerRadius = std::clamp(roundness, 0.0f, 1.0f) * std::min(q.halfSize.x, q.halfSize.y);
    const Vector3 center = origin + q.right * offset.x + q.forward * offset.y;
    q.center = Vector3(center.x, ground + Lift, center.z);
    if (q.halfSize.x <= 0.0f || q.halfSize.y <= 0.0f) q.alpha = 0.0f;
    return q;
}

void ContactShadow::SetGroundProbe(Runtime& runtime, GroundProbe probe) {
    runtime.State<ProbeState>().probe = std::move(probe);
}

const ContactShadow::GroundProbe& ContactShadow::Probe(const Runtime& runtime) { return runtime.State<ProbeState>().probe; }

ContactShadow::Quad ContactShadow::PlaceOnGround() const {
    const GroundProbe& probe = Probe(GetRuntime());
    if (!probe) return Place(groundHeight);
    // From a little above the origin, so a pivot that sits on the ground still finds it.
    const Vector3 from = GetTransform().Position() + Vector3::Up() * 0.5f;
    const std::optional<float> ground = probe(GetGameObject(), from, 0.5f + std::max(restHeight, 0.0f) + std::max(fadeHeight, 0.0f));
    if (!ground) return Quad{};
    return Place(*ground);
}

} // namespace Platform
