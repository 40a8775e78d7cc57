#pragma once
// Private to platform/physics: the stages of one body's wheel step, which WorldImpl::StepBodyWheels
// (WheelStep.cpp) runs in order for every wheel. Each stage keeps its arithmetic in the order it has
// always had, so splitting the step changed no result by a bit: keep it that way (the determinism
// and scenario tests compare runs, and the car benchmark's mean speeds show any drift).
#include <vector>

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

// One wheel's settings and inputs, read once at the start of its step.
struct WheelDrive {
    float radius;  // m
    float travel;  // suspension distance, m
    float target;  // rest position as a fraction of the travel
    float inertia; // kg·m² about the axle
    float motor;   // N·m
    float brake;   // N·m
    float damping; // N·m·s
    float omega;   // rad/s going into the step
};

// Mounts: each wheel's world mount point (into its record), its mount relative to the centre of mass
// and its rotation in the body's frame; impossible settings are fixed and reported once per wheel.
void PlaceMounts(BodyRecord& b, const WheelBodyFrame& frame, std::vector<Vector3>& mounts,
                 std::vector<Quaternion>& rotations);
// Shares of the body's mass carried by each wheel on flat ground: the least-squares spread whose
// centre lies under the centre of mass (in the body's horizontal axes), never negative.
void SprungMasses(const std::vector<Vector3>& mounts, float mass, std::vector<float>& out);

// Ray cast: fills each record's hit; returns how many wheels touch the ground.
int CastWheelRays(WorldImpl& world, BodyRecord& b, const btVector3& up);

// Suspension: the contact's relative velocity and the spring and damper load on the normal.
struct SuspensionLoad {
    btVector3 velocity; // contact point relative to the ground, m/s
    float preload;      // N: the wheel's share of the weight
    float load;         // N along the normal, never pulling
};
SuspensionLoad Suspension(const btRigidBody& body, const WheelRecord& w, Access::WheelState& st,
                          const WheelSettings& s, const WheelDrive& d, float gravity);

// The tyre's axes along the ground and what the body can take at the contact.
struct TyreAxes {
    btVector3 forward, side; // unit, in the ground plane
    btVector3 at;            // where the forces apply, world
    float vLong, vSide;      // contact sliding, m/s
    float slipSpeed;         // m/s, at least the slip speed floor
    float stopLong, stopSide; // N per m/s that would stop the sliding within the step
};
TyreAxes TyreAxesAt(const btRigidBody& body, const WheelRecord& w, const WheelBodyFrame& frame,
                    const Quaternion& localRotation, float steerAngle, const WheelSettings& s,
                    const WheelDrive& d, const SuspensionLoad& sus, int grounded, float dt);

// Tyre forces: the forward force with the spin solved against it, the sideways force and the
// friction ellipse over both.
struct TyreForces {
    float forceLong = 0.0f, forceSide = 0.0f; // N
    float spin = 0.0f;                        // rad/s leaving the step
    float slipAngle = 0.0f;                   // rad
    float maxLong = 0.0f, maxSide = 0.0f;     // peak grip at this load, N
    bool locked = false;                      // the brake holds the wheel still
    bool spinFromForce = false;               // the spin must follow the applied force explicitly
    bool sliding = false;                     // slip past the curve's extremum: the tyre slides lengthwise
};
TyreForces SolveTyre(const WheelSettings& s, const WheelDrive& d, const SuspensionLoad& sus, const TyreAxes& axes,
                     float dt);
// Share of the friction ellipse two forces use: 1 at its edge.
float FrictionUsage(const TyreForces& t, float forceLong, float forceSide);

// Static hold: below the hold speed the contact is tied to a ground anchor, which may replace the
// tyre forces (and stop the spin when the brake also holds it lengthwise).
void StaticHold(const WheelRecord& w, Access::WheelState& st, const WheelSettings& s, const WheelDrive& d,
                const SuspensionLoad& sus, const TyreAxes& axes, TyreForces& tyre);

// The spin leaving the step, and the forward slip it gives.
float SettleSpin(const WheelDrive& d, const TyreAxes& axes, TyreForces& tyre, float dt);

// New spin under a given tyre torque: implicit damping, the brake opposing the spin's direction and
// never turning it round.
float SpinUnder(float omega, float motor, float brake, float tyreTorque, float damping, float inertia, float dt);

} // namespace Platform::PhysicsDetail
