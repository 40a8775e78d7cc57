#pragma once
// What a crash looks and feels like: sparks and bits thrown out at the contact, a little bounce off
// the obstacle instead of a dead stop, and an Impact event (0..1) the chase camera shakes by. Sits on
// the car's root beside its rigid body; only impacts on the car's sides count (the ground under the
// wheels is not a crash). The crash sound stays with the car's audio.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace Platform {
class ParticleSystem;
class RigidBody;
} // namespace Platform

class CrashEffects : public Platform::Component {
public:
    // Closing speed along the contact normal (m/s): effects start at the first, are full at the second.
    float minImpactSpeed = 3.0f;
    float fullImpactSpeed = 22.0f;
    // Share of the closing speed given back as a bounce (0: dead stop, 1: elastic).
    float bounce = 0.18f;
    // Contacts whose normal is steeper than this (its |y|) are the ground, not a crash.
    float maxNormalUp = 0.6f;

    Platform::Event<float> Impact;

    // The strength of the last impact and how many seconds of game time ago it was.
    float LastStrength() const { return lastStrength_; }
    int SparksAlive() const;

    void OnCreate() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Ref<Platform::ParticleSystem> sparks_;
    Platform::Ref<Platform::ParticleSystem> debris_;
    Platform::Ref<Platform::RigidBody> body_;
    float lastStrength_ = 0.0f;
};
