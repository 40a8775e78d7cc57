#pragma once
// Billboard particles: continuous emission and timed bursts from a point, sphere, cone or box, with
// lifetime, speed, size, colour over life, gravity and drag. It simulates in Update on game time, so
// it runs (and can be tested) without a GL context; the renderer only draws what it holds.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Random.h"
#include "platform/render/Bounds.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registered.h"

namespace Platform {

struct FloatRange {
    float min = 0.0f, max = 0.0f; // a fresh particle draws uniformly between them
};

enum class ParticleShape : uint8_t { Point, Sphere, Cone, Box };

struct ParticleBurst {
    float time = 0.0f; // seconds into each cycle of `duration`
    int count = 10;
};

struct ParticleSettings {
    float duration = 5.0f; // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool worldSpace = true; // false: particles ride along with the transform

    FloatRange startLifetime{1.0f, 1.0f}; // seconds
    FloatRange startSpeed{1.0f, 1.0f};    // m/s along the shape's direction
    FloatRange startSize{0.2f, 0.2f};     // metres across
    FloatRange startRotation{0.0f, 0.0f}; // degrees
    FloatRange rotationSpeed{0.0f, 0.0f}; // degrees per second
    Color startColorA = Color::White();   // a fresh particle takes a colour between A and B
    Color startColorB = Color::White();
    Gradient colorOverLifetime;           // multiplied in; white when empty
    float endSizeScale = 1.0f;            // size multiplier at the end of life (linear from 1)
    float gravity = 0.0f;                 // multiples of 9.81 m/s^2 downwards
    float drag = 0.0f;                    // 1/s

    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;

    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25.0f;        // degrees from the forward axis
    float radius = 0.1f;            // sphere and cone base radius, metres
    Vector3 boxSize{1.0f, 1.0f, 1.0f};

    uint64_t seed = 0; // 0: a different sequence each time
};

struct Particle {
    Vector3 position; // world, or local when not worldSpace
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
    float rotation = 0.0f;
    float rotationSpeed = 0.0f;
    Color color;
};

class ParticleSystem : public Component, public Registered<ParticleSystem> {
public:
    ParticleSettings settings;
    MaterialPtr material; // null: the renderer's soft white puff, alpha blended

    void Play();
    // Stops emitting; particles alive live out their life unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances by dt seconds (Update calls it with the frame's game delta).
    void Simulate(float dt);

    // Camera-facing quads (two triangles each) in world space; colour in the vertex colours.
    void BuildBillboards(Vector3 cameraRight, Vector3 cameraUp, std::vector<Vertex>& vertices,
                         std::vector<uint32_t>& indices) const;
    Bounds WorldBounds() const;

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }
    // Plays on awake here rather than in OnEnable, so code that adds the component can set it up first.
    void Start() override;
    void Update() override;

private:
    void EmitOne();
    void Reseed();

    std::vector<Particle> particles_;
    Random random_{0x5eed};
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    bool seeded_ = false;
};

} // namespace Platform
