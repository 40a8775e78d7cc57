/*
 * Connects a collider's settings and lifecycle to the physics world. Setters store the value first
 * and then call ShapeChanged, which tells the world through record_; while the collider is not
 * registered there is no record, and the stored value simply waits to be read when it is.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform {

using PhysicsDetail::WorldImpl;

Collider::~Collider() {
    if (record_) record_->world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    // NaN needs the isfinite test, because NaN < 0 is false and would pass the range check.
    if (!std::isfinite(friction) || friction < 0.0f) {
        Log::Warning("collider on \"" + Name() + "\": friction must be a finite value >= 0; keeping " +
                     std::to_string(friction_));
        return;
    }
    friction_ = friction;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness) || bounciness < 0.0f) {
        Log::Warning("collider on \"" + Name() + "\": bounciness must be a finite value >= 0; keeping " +
                     std::to_string(bounciness_));
        return;
    }
    bounciness_ = bounciness;
    ShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
    // While resolveDirty is set, the recorded body may no longer be the right one, so the scene
    // tree is asked instead.
    if (record_ && !record_->resolveDirty) return record_->body ? record_->body->component : nullptr;
    // Not placed yet (just enabled, or no physics system): the body it will belong to.
    return PhysicsDetail::NearestEnabledBody(GetTransform());
}

void Collider::ShapeChanged() {
    if (record_) record_->world->ColliderChanged(*this);
}

void Collider::OnEnable() {
    if (WorldImpl* world = PhysicsDetail::WorldOf(*this, true)) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (record_) record_->world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // Looks the world up through the scene because record_ may already be gone after disabling;
    // false keeps destruction from creating a world.
    if (WorldImpl* world = PhysicsDetail::WorldOf(*this, false)) world->ColliderDestroyed(*this);
}

} // namespace Platform
