#pragma once
// Holds its object's rigid body at its current pose relative to another body (or to the world). When
// the force or torque it must carry exceeds the break values, it breaks: every enabled component of its
// object hears OnJointBreak(breakForce) once after the step, and the joint component is destroyed.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/MathUtil.h"

namespace Platform {

class RigidBody;
namespace PhysicsDetail {
struct Access;
struct JointRecord;
} // namespace PhysicsDetail

class FixedJoint final : public Component {
public:
    // Null holds the body to the world.
    RigidBody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(RigidBody* body);
    float BreakForce() const { return breakForce_; } // N
    void SetBreakForce(float newtons);
    float BreakTorque() const { return breakTorque_; } // N·m
    void SetBreakTorque(float newtonMetres);
    bool IsBroken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;
    ~FixedJoint() override;

private:
    friend struct PhysicsDetail::Access;
    void Changed();

    PhysicsDetail::JointRecord* record_ = nullptr;
    Ref<RigidBody> connectedBody_;
    float breakForce_ = Math::Infinity;
    float breakTorque_ = Math::Infinity;
    bool broken_ = false;
};

} // namespace Platform
