/*
 * Validates a joint's settings and passes enabling, disabling and a change of connected body on to
 * the physics world, through record_ once registered.
 */
#include "platform/physics/FixedJoint.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform {

using namespace PhysicsDetail;

FixedJoint::~FixedJoint() {
    if (record_) record_->world->RemoveJoint(*this);
}

void FixedJoint::SetConnectedBody(RigidBody* body) {
    connectedBody_ = body;
    Changed();
}

void FixedJoint::SetBreakForce(float newtons) {
    // NaN is tested by itself because it compares false with 0; infinity, the default, is
    // accepted.
    if (std::isnan(newtons) || newtons < 0.0f) {
        Log::Warning("fixed joint on \"" + Name() + "\": break force must be >= 0; ignored");
        return;
    }
    // No Changed call is made: BreakableFixedConstraint points at this joint and holds no copy of
    // its limits.
    breakForce_ = newtons;
}

void FixedJoint::SetBreakTorque(float newtonMetres) {
    if (std::isnan(newtonMetres) || newtonMetres < 0.0f) {
        Log::Warning("fixed joint on \"" + Name() + "\": break torque must be >= 0; ignored");
        return;
    }
    breakTorque_ = newtonMetres;
}

void FixedJoint::Changed() {
    if (record_) record_->world->JointChanged(*this);
}

void FixedJoint::OnEnable() {
    // Keeps a broken joint from registering again.
    if (broken_) return;
    if (WorldImpl* world = WorldOf(*this, true)) world->AddJoint(*this);
}

void FixedJoint::OnDisable() {
    if (record_) record_->world->RemoveJoint(*this);
}

} // namespace Platform
