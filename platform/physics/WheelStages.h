#pragma once
// Private to platform/physics: what WorldImpl::StepBodyWheels (WheelStep.cpp, the body's stages: mounts,
// sprung masses, ray cast) hands each wheel's stages (WheelForces.cpp: suspension, tyre axes, tyre
// forces, static hold, spin, reactions). Each stage keeps the arithmetic, in the order, the step has
// always had, so results stay the same to the bit: the determinism and scenario tests compare runs.
//
// The stages of each side share a file on purpose: there they inline into one function, as cheap as
// the single loop they were (spread over files, the calls cost a few per cent of the wheel step).
#include "platform/physics/PhysicsInternal.h"

namespace Platform::PhysicsDetail {

// The body as every wheel of this step sees it.
struct WheelBodyFrame {
    btVector3 up;  // the body's up axis, world
    btVector3 com; // centre of mass, world
    Vector3 objectPosition;
    Quaternion objectRotation;
    const Transform* transform = nullptr;
    float gravity = 0.0f; // m/s²; 0 when the body ignores gravity
};

// One wheel off the ground: it spins under its motor and brake alone.
void StepWheelInAir(WheelCollider& wc, float dt);
// One wheel on the ground, after the ray cast: from its load to its forces on the body (and on a
// dynamic ground) and its read-outs. `grounded` is the body's count of wheels on the ground.
void StepWheelOnGround(WorldImpl& world, BodyRecord& b, WheelRecord& w, const WheelBodyFrame& frame,
                       const Quaternion& localRotation, int grounded, float dt);

} // namespace Platform::PhysicsDetail
