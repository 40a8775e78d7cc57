#pragma once
// Our wheel: one ray along the body's down axis from the mount point, a preloaded spring and damper,
// wheel spin integrated from motor torque, brake torque and the tyre force, slip-based forward and
// sideways friction with a friction circle, and a static hold at low speed so a braked car stands on
// slopes. Forces act on the nearest rigid body up the parent chain (the reaction on dynamic ground).
//
// Inputs are read at every fixed step; changing one wakes the body. Positive steer turns towards the
// body's right (a positive rotation about its up axis); positive motor torque drives forwards.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/WheelSettings.h"

namespace Platform {

class Collider;
class RigidBody;
namespace PhysicsDetail {
struct Access;
struct WheelRecord;
} // namespace PhysicsDetail

struct WheelHit {
    Vector3 point;                // world contact point (m)
    Vector3 normal;               // ground normal
    Vector3 forwardDir;           // tyre forward along the ground
    Vector3 sidewaysDir;          // tyre right along the ground
    float force = 0.0f;           // suspension force (N)
    float forwardSlip = 0.0f;     // slip ratio, positive when the tyre spins faster than the ground
    float sidewaysSlip = 0.0f;    // slip angle (rad), positive when the contact slides to the right
    Collider* collider = nullptr; // the ground; valid for the current call only
};

class WheelCollider final : public Component {
public:
    // Below this ground speed (m/s), slips are computed as if moving at it, so a car at walking pace
    // or at rest does not jitter.
    static constexpr float SlipSpeedFloor = 1.0f;

    WheelSettings settings;

    float MotorTorque() const { return motorTorque_; }
    void SetMotorTorque(float newtonMetres);
    // Never negative; a brake only slows the wheel's spin towards zero.
    float BrakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float newtonMetres);
    float SteerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees);

    // Spin in revolutions per minute, positive rolling forwards.
    float Rpm() const;
    bool IsGrounded() const { return state_.grounded; }
    // The last step's contact; false when in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Wheel centre and rotation (steer and spin included) for the visible wheel, following the
    // body's shown (possibly interpolated) pose.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The body the wheel pushes: the nearest enabled rigid body up its parent chain.
    RigidBody* AttachedRigidBody() const;
    // The wheel's share of the body's weight (kg) that preloads its spring.
    float SprungMass() const { return state_.sprungMass; }

    void OnEnable() override;
    void OnDisable() override;
    ~WheelCollider() override;

private:
    friend struct PhysicsDetail::Access;
    // Written by the physics step.
    struct State {
        float angularVelocity = 0.0f;  // rad/s
        float spinAngle = 0.0f;        // rad, 0..2π
        float suspensionLength = 0.0f; // m from the mount point to the wheel centre
        float sprungMass = 0.0f;       // kg
        bool grounded = false;
        bool hardStop = false; // reached the bump stop at a landing's speed; cleared once out of it
        WheelHit hit;
        Ref<Collider> hitCollider;
        // Static hold: the contact is tied to a ground anchor while nearly still.
        bool holding = false;
        Vector3 anchor; // world, or local to the ground's body
        Ref<Collider> anchorGround;
        bool settingsReported = false;
    };
    void WakeBody();

    PhysicsDetail::WheelRecord* record_ = nullptr;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    State state_;
};

} // namespace Platform
