/*
 * Turns a collision into a bounce, two particle bursts and an event. OnCreate builds both particle
 * systems once as children of the car; each hit then moves them to the contact and emits from
 * them. A hit passes three filters in turn (it has contacts, is not too steep, closes fast enough)
 * before its strength from 0 to 1 sets the particle counts and is raised to listeners.
 */
#include "Vehicle/CrashEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

using namespace Platform;

namespace {

ParticleSystem& MakeBurst(GameObject& owner, const char* name, const ParticleSettings& settings, BlendMode blend,
                          Color tint) {
    GameObject& go = owner.GetRuntime().CreateObject(name, &owner.GetTransform());
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.settings = settings;
    ps.material = Material::Create(ShaderKind::Unlit, tint);
    ps.material->SetBlend(blend);
    return ps;
}

} // namespace

void CrashEffects::OnCreate() {
    body_ = GetComponent<RigidBody>();
    ParticleSettings sparks;
    sparks.looping = false;
    sparks.playOnAwake = false;
    sparks.maxParticles = 240;
    sparks.startLifetime = {0.35f, 0.8f};
    sparks.startSpeed = {3.0f, 9.0f};
    sparks.startSize = {0.12f, 0.26f}; // big enough to read from the chase camera
    sparks.startColorA = Color(1.0f, 0.92f, 0.55f);
    sparks.startColorB = Color(1.0f, 0.55f, 0.15f);
    sparks.endSizeScale = 0.3f;
    sparks.gravity = 1.2f;
    sparks.drag = 1.5f;
    // No steady emission: particles come only from the Emit call made on a hit.
    sparks.rateOverTime = 0.0f;
    sparks.shape = ParticleShape::Cone;
    sparks.coneAngle = 55.0f;
    sparks_ = &MakeBurst(GetGameObject(), "CrashSparks", sparks, BlendMode::Additive, Color::White());

    // Starts as a copy of the sparks, so looping, drag and the cone shape carry over unless set
    // below.
    ParticleSettings debris = sparks;
    debris.maxParticles = 60;
    debris.startLifetime = {0.6f, 1.2f};
    debris.startSpeed = {2.0f, 6.0f};
    debris.startSize = {0.15f, 0.35f};
    debris.startColorA = Color(0.25f, 0.25f, 0.27f);
    debris.startColorB = Color(0.55f, 0.55f, 0.58f);
    debris.endSizeScale = 1.0f;
    debris.gravity = 2.0f;
    debris.rotationSpeed = {-360.0f, 360.0f};
    debris_ = &MakeBurst(GetGameObject(), "CrashDebris", debris, BlendMode::Alpha, Color::White());
}

int CrashEffects::SparksAlive() const {
    const ParticleSystem* s = sparks_.Get();
    return s ? s->ParticleCount() : 0;
}

void CrashEffects::OnCollisionEnter(const Collision& collision) {
    if (collision.contactCount == 0) return;
    // The deepest contact stands for the hit; its normal points from the obstacle into the car.
    const ContactPoint* contact = &collision.contacts[0];
    // Separation is negative when bodies overlap, so the smallest value is the deepest contact.
    for (int i = 1; i < collision.contactCount; ++i)
        if (collision.contacts[i].separation < contact->separation) contact = &collision.contacts[i];
    const Vector3 normal = contact->normal;
    if (std::fabs(normal.y) > maxNormalUp) return;
    // The normal points into the car, so an approaching car moves against it and the minus sign
    // makes closing speed positive. Separating bodies give a negative value and stop at the next
    // test.
    const float closing = -Vector3::Dot(collision.relativeVelocity, normal);
    if (closing < minImpactSpeed) return;
    // With the default speeds, closing at 12.5 m/s gives (12.5 - 3) / 19 = 0.5. fullImpactSpeed
    // must stay above minImpactSpeed, or the division breaks down.
    const float strength = Math::Clamp01((closing - minImpactSpeed) / (fullImpactSpeed - minImpactSpeed));
    lastStrength_ = strength;

    // The solver has already taken the closing speed away; give a share back along the normal.
    // Against something that moves, the other body takes its own share in its own callback.
    if (RigidBody* body = body_.Get(); body && !body->IsKinematic()) {
        const float otherShare = collision.rigidBody && !collision.rigidBody->IsKinematic() ? 0.5f : 1.0f;
        // VelocityChange ignores mass. At 12.5 m/s and a bounce of 0.18, the car gets 2.25 m/s
        // back from a wall and half that from a moving body.
        body->AddForce(normal * (closing * bounce * otherShare), ForceMode::VelocityChange);
    }
    // Tilts the burst upwards, by about 19 degrees for a level normal. The steepness filter keeps
    // this direction from lining up with the up vector.
    const Quaternion outwards = Quaternion::LookRotation(normal + Vector3(0, 0.35f, 0), Vector3::Up());
    for (ParticleSystem* ps : {sparks_.Get(), debris_.Get()}) {
        if (!ps) continue;
        Transform& t = ps->GetTransform();
        t.SetPositionAndRotation(contact->point, outwards);
        // At strength 0.5 this emits 60 sparks and 16 pieces of debris.
        ps->Emit(ps == sparks_.Get() ? 20 + int(80.0f * strength) : 6 + int(20.0f * strength));
    }
    Impact.Raise(strength);
}
