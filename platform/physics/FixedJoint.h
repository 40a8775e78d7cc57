#pragma once
// Holds its object's rigid body at its current pose relative to another body (or to the world). It
// never carries more than its break force or torque: in the step that would take more it gives way
// (so a car driven into a post held by it loses only that much, not its whole speed) and breaks:
// every enabled component of its object hears OnJointBreak(breakForce) once after the step, and the
// joint component is destroyed.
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
