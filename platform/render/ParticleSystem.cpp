/*
 * Keeps a flat list of particles that Simulate ages, moves and erases before it adds new ones, so
 * a step never moves what it has just spawned. Play opens an emission cycle, and its clock,
 * cycleTime_, decides when bursts and the steady rate reach EmitOne, where particles are made.
 * Emission stops with playing_, but ageing goes on for as long as steps come. BuildBillboards and
 * WorldBounds read the list without changing it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Platform {
namespace {

constexpr float GravityAcceleration = 9.81f;
constexpr int MaxEmitPerStep = 10000; // a huge rate or dt cannot stall the frame

// A fixed range takes nothing from the generator, so widening one range shifts the draws that
// follow it, even under the same seed.
float Draw(Random& r, FloatRange range) { return range.min == range.max ? range.min : r.Range(range.min, range.max); }

} // namespace

void ParticleSystem::Start() {
    if (settings.playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(GetTime().DeltaTime()); }

// Seeds once in the component's life, from Play or Emit, whichever comes first. A later Play
// carries on the sequence instead of repeating it, and a change to settings.seed after that has no
// effect.
void ParticleSystem::Reseed() {
    if (seeded_) return;
    random_.Seed(settings.seed != 0 ? settings.seed : (uint64_t(Random::Shared().NextUInt()) << 32 | Random::Shared().NextUInt()));
    seeded_ = true;
}

void ParticleSystem::Play() {
    Reseed();
    // The clock and the debt restart only from the stopped state; a second Play in mid-cycle
    // leaves them alone.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    // Bursts at time 0 go out at once, so a one-shot burst shows in the frame that plays it.
    for (const ParticleBurst& b : settings.bursts)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Reseed();
    count = std::min(count, MaxEmitPerStep);
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // A full system refuses the new particle and keeps the old ones; a negative maximum counts as
    // zero.
    const int cap = std::max(settings.maxParticles, 0);
    if (int(particles_.size()) >= cap) return;
    const ParticleSettings& s = settings;
    Vector3 localPos, localDir(0, 0, 1);
    switch (s.shape) {
    case ParticleShape::Point: localDir = random_.OnUnitSphere(); break;
    case ParticleShape::Sphere:
        localDir = random_.OnUnitSphere();
        // Volume grows with the cube of the radius, so the cube root spreads positions evenly: a
        // draw of 0.125 lands at half the radius, which leaves an eighth of them in the inner
        // half.
        localPos = localDir * (s.radius * std::cbrt(random_.Value()));
        break;
    case ParticleShape::Cone: {
        const Vector2 disc = random_.InsideUnitCircle();
        // One disc point sets both position and tilt: the middle goes straight ahead and the rim
        // leans out by coneAngle. The clamp stops short of 90 degrees, where the tangent has no
        // finite value.
        const float spread = std::tan(std::clamp(s.coneAngle, 0.0f, 89.0f) * Math::Deg2Rad);
        localPos = Vector3(disc.x * s.radius, disc.y * s.radius, 0.0f);
        localDir = Vector3(disc.x * spread, disc.y * spread, 1.0f).Normalized();
        break;
    }
    case ParticleShape::Box:
        localPos = Vector3(random_.Range(-0.5f, 0.5f) * s.boxSize.x, random_.Range(-0.5f, 0.5f) * s.boxSize.y,
                           random_.Range(-0.5f, 0.5f) * s.boxSize.z);
        break;
    }
    Particle p;
    const float speed = Draw(random_, s.startSpeed);
    if (s.worldSpace) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(localPos);
        p.velocity = t.TransformDirection(localDir) * speed;
    } else {
        p.position = localPos;
        p.velocity = localDir * speed;
    }
    // The floor keeps age / lifetime in BuildBillboards from dividing by zero.
    p.lifetime = std::max(Draw(random_, s.startLifetime), 0.001f);
    p.size = std::max(Draw(random_, s.startSize), 0.0f);
    p.rotation = Draw(random_, s.startRotation);
    p.rotationSpeed = Draw(random_, s.rotationSpeed);
    p.color = Color::LerpUnclamped(s.startColorA, s.startColorB, random_.Value());
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Zero, negative and NaN steps all fail this test.
    if (!(dt > 0.0f)) return;
    const ParticleSettings& s = settings;
    // Age and move what is alive, then emit, so fresh particles start at their spawn point.
    const Vector3 gravity(0.0f, -GravityAcceleration * s.gravity, 0.0f);
    // Clamped at zero because a long step would otherwise turn the velocity round: drag 5 with dt
    // 0.3 gives 1 - 1.5 = -0.5.
    const float dragFactor = s.drag > 0.0f ? std::max(0.0f, 1.0f - s.drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * dragFactor;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    const float duration = s.duration > 0.0f ? s.duration : 1.0f;
    const float before = cycleTime_;
    float after = before + dt;
    for (const ParticleBurst& b : s.bursts) {
        // A burst fires when the cycle clock passes its time (time 0 fires at Play and on each wrap).
        if (b.time > before && b.time <= after && b.time < duration) Emit(b.count);
    }
    if (s.rateOverTime > 0.0f) {
        const float active = std::min(after, duration) - std::min(before, duration);
        // Fractions carry over: rate 10 at dt 0.016 adds 0.16 a step, so the first particle leaves
        // on the seventh step, at 1.12, and 0.12 stays owed. What the cap holds back stays owed
        // too, while particles refused for lack of room are written off.
        emitDebt_ += std::max(active, 0.0f) * s.rateOverTime;
        const int n = std::min(int(emitDebt_), MaxEmitPerStep);
        emitDebt_ -= float(n);
        for (int i = 0; i < n; ++i) EmitOne();
    }
    if (after >= duration) {
        if (s.looping) {
            // The burst loop above ends with the cycle and the one below covers the start of the
            // next: with duration 5, a step from 4.9 to 5.1 fires a burst at 4.95 above and one at
            // 0.05 here.
            after = std::fmod(after, duration);
            for (const ParticleBurst& b : s.bursts)
                if (b.time <= after) Emit(b.count);
        } else {
            playing_ = false;
        }
    }
    cycleTime_ = after;
}

void ParticleSystem::BuildBillboards(Vector3 right, Vector3 up, std::vector<Vertex>& vertices,
                                     std::vector<uint32_t>& indices) const {
    const Matrix4x4* local = settings.worldSpace ? nullptr : &GetTransform().LocalToWorldMatrix();
    const Vector3 normal = Vector3::Cross(up, right).Normalized(); // towards the camera
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const Color c = p.color * settings.colorOverLifetime.Evaluate(t);
        const float half = 0.5f * p.size * Math::LerpUnclamped(1.0f, settings.endSizeScale, t);
        if (half <= 0.0f || c.a <= 0.0f) continue;
        // Only the centre goes through the transform, so its scale spreads the particles apart
        // without enlarging their quads.
        const Vector3 center = local ? local->MultiplyPoint3x4(p.position) : p.position;
        const float a = p.rotation * Math::Deg2Rad;
        const float cs = std::cos(a) * half, sn = std::sin(a) * half;
        const Vector3 r = right * cs + up * sn, u = up * cs - right * sn;
        const Color32 col = Color32::FromColor(c);
        // Indices count from the vertices already there, so several systems can append to the same
        // pair of lists.
        const auto base = uint32_t(vertices.size());
        vertices.push_back({center - r - u, normal, {0, 0}, col});
        vertices.push_back({center + r - u, normal, {1, 0}, col});
        vertices.push_back({center + r + u, normal, {1, 1}, col});
        vertices.push_back({center - r + u, normal, {0, 1}, col});
        // Clockwise seen from the camera (it looks along -normal).
        indices.insert(indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
}

Bounds ParticleSystem::WorldBounds() const {
    const Matrix4x4* local = settings.worldSpace ? nullptr : &GetTransform().LocalToWorldMatrix();
    Bounds b(GetTransform().Position(), Vector3::Zero());
    for (const Particle& p : particles_) {
        const Vector3 c = local ? local->MultiplyPoint3x4(p.position) : p.position;
        // Half a quad's diagonal is about 0.71 of its size, so the full size at its largest scale
        // covers every rotation.
        const float r = p.size * std::max(1.0f, settings.endSizeScale);
        b.Encapsulate(c - Vector3(r, r, r));
        b.Encapsulate(c + Vector3(r, r, r));
    }
    return b;
}

} // namespace Platform
