#pragma once
// A simulated body. Its colliders are the colliders on its object and on descendants that have no
// nearer body. After every fixed step the object's transform is set to the body's pose; with
// interpolation on, frames between steps show the pose blended between the last two steps (one step
// behind). Moving the transform from game code teleports a dynamic body (its velocity is kept) and
// moves a kinematic one (pushing what it meets) at the next step.
//
// Units: kg, m, s, rad/s for angular velocity. Drag is applied after the forces of each step as
// velocity × (1 − drag·dt), angular drag the same way; Bullet's own damping is off.
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {

namespace PhysicsDetail {
struct Access;
struct BodyRecord;
} // namespace PhysicsDetail

enum class ForceMode {
    Force,          // N, over the next step
    Acceleration,   // m/s², over the next step, whatever the mass
    Impulse,        // N·s, at once (at the next step)
    VelocityChange, // m/s, at once, whatever the mass
};

struct RigidBodySettings {
    float mass = 1.0f;         // kg, > 0
    float drag = 0.0f;         // 1/s, >= 0
    float angularDrag = 0.05f; // 1/s, >= 0
    bool useGravity = true;
    bool isKinematic = false;
    bool interpolate = false;
    // A body whose speeds stay below both thresholds for 2 s falls asleep (with whatever touches it).
    float sleepLinearThreshold = 0.05f;  // m/s
    float sleepAngularThreshold = 0.05f; // rad/s
    // Swept tests for fast small bodies (costly; off by default).
    bool continuousCollision = false;
};

class RigidBody final : public Component {
public:
    RigidBody() = default;
    explicit RigidBody(const RigidBodySettings& settings) : settings_(settings) {}
    ~RigidBody() override;

    const RigidBodySettings& Settings() const { return settings_; }
    void ApplySettings(const RigidBodySettings& settings);

    float Mass() const { return settings_.mass; }
    void SetMass(float kg);
    float Drag() const { return settings_.drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return settings_.angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return settings_.useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return settings_.isKinematic; }
    // Takes effect at the next step. A kinematic body made dynamic goes on with the velocity of its
    // last move, unless it is given another (SetVelocity, forces) before that step.
    void SetIsKinematic(bool kinematic);
    bool Interpolate() const { return settings_.interpolate; }
    void SetInterpolate(bool interpolate);

    // In the object's local axes, metres (the object's scale is not applied). Until set, the centre
    // of mass is the volume-weighted centre of the body's colliders.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    // Diagonal of the inertia tensor in the object's axes (kg·m²), derived from the colliders.
    Vector3 InertiaTensor() const;

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);
    // Velocity of a world point moving with the body.
    Vector3 PointVelocity(Vector3 worldPoint) const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);

    // The simulated pose of the object (not the interpolated one shown between steps).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleport: moves body and transform at once, keeping the velocity; nothing is pushed on the way.
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // Kinematic bodies travel to the pose during the next step (pushing what they meet); dynamic
    // bodies are teleported.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    float SleepLinearThreshold() const { return settings_.sleepLinearThreshold; }
    float SleepAngularThreshold() const { return settings_.sleepAngularThreshold; }
    void SetSleepThresholds(float linear, float angular);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsDetail::Access;
    PhysicsDetail::BodyRecord* record_ = nullptr;
    RigidBodySettings settings_;
    Vector3 centerOfMass_;
    bool centerOfMassSet_ = false;
    // Held while the body is not in a world.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

} // namespace Platform
