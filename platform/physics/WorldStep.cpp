// One fixed step of a world, and the body operations that reach Bullet at once.
#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform::PhysicsDetail {

namespace {
// A contact point counts as touching up to this separation (m); Bullet keeps points a little longer.
constexpr float TouchingDistance = 0.01f;

void ClearInputs(BodyRecord& b) {
    const btVector3 zero(0, 0, 0);
    b.force = b.acceleration = b.impulse = b.velocityChange = zero;
    b.torque = b.angularAcceleration = b.angularImpulse = b.angularVelocityChange = zero;
}
} // namespace

// The order of calls matters. SyncStructure puts bodies into the world before SyncTransforms
// pushes game moves into them. IntegrateForces consumes and clears the queued inputs, so whatever
// is to act in this step must be queued before it. WriteBack then publishes the solved poses.
// DispatchJointBreaks runs game callbacks, so it comes last, once the manifolds and joint loads of
// the step have been read.
void WorldImpl::Step(float dt) {
    // Written as a negation so that a NaN dt is turned away along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    SyncStructure();
    SyncTransforms();
    StepWheels(dt);
    IntegrateForces(dt);
    // Bullet fills in feedback only for the joints it solves. Without this reset, CheckJoints
    // would judge a joint between sleeping bodies by the load of an earlier step.
    for (auto& j : joints_)
        if (j->constraint) j->feedback = btJointFeedback();
    // With zero substeps allowed, Bullet takes one step of exactly dt and carries no leftover
    // time.
    dynamics_.stepSimulation(dt, 0, dt);
    WriteBack();
    CheckJoints();
    GatherContacts();
    contacts_.Dispatch();
    DispatchJointBreaks();
}

void WorldImpl::SyncTransforms() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        const Transform& t = b.component->GetTransform();
        const uint64_t version = t.Version();
        if (version == b.transformVersion) continue;
        // Game code moved the object since we last wrote it.
        b.transformVersion = version;
        const Vector3 p = t.Position();
        const Quaternion q = t.Rotation();
        const btTransform frame = b.ToBodyFrame(p, q);
        if (b.body->isKinematicObject()) {
            b.body->setWorldTransform(frame); // Bullet derives the velocity from the move
        } else {
            b.body->setCenterOfMassTransform(frame);
            b.body->activate(true);
        }
        // Both ends of the interpolation get the new pose, so ShowInterpolated does not sweep the
        // object across the jump.
        b.previousPosition = b.currentPosition = p;
        b.previousRotation = b.currentRotation = q;
    }
    for (ColliderRecord* s : statics_) {
        const Transform& t = s->component->GetTransform();
        const uint64_t version = t.Version();
        if (version == s->transformVersion) continue;
        s->transformVersion = version;
        if (t.LossyScale() != s->builtScale) {
            ColliderChanged(*s->component); // rebuilt at the next sync
            continue;
        }
        const Quaternion q = t.Rotation();
        // The collider's centre is scaled first and then rotated: scale (2,1,1) and centre
        // (0.5,0,0) give (1,0,0), which a quarter turn about z makes (0,1,0) from the object's
        // position.
        const Vector3 p = t.Position() + q * Vector3::Scale(s->builtScale, s->component->Center());
        s->object->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
        // PlaceOwnObject leaves static objects asleep, so their broadphase box has to be refreshed
        // by hand after a move.
        dynamics_.updateSingleAabb(s->object.get());
    }
    // Runs after the body loop so that triggers ride on the poses just set. A sleeping body does
    // not move, so its triggers can stay; Teleport places them itself.
    for (ColliderRecord* f : followers_) {
        const btRigidBody& body = *f->body->body;
        if (body.isActive()) f->object->setWorldTransform(body.getCenterOfMassTransform() * f->offset);
    }
}

void WorldImpl::IntegrateForces(float dt) {
    const btVector3 gravity = ToBt(gravity_);
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        b.activeThisStep = false;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        if (body.isKinematicObject() || !body.isActive()) {
            // Inputs to a kinematic or sleeping body are dropped, so they cannot pile up and all
            // act at once when it turns dynamic or wakes.
            ClearInputs(b);
            b.stepVelocity = body.getLinearVelocity();
            continue;
        }
        b.activeThisStep = true;
        const RigidBody& c = *b.component;
        const btScalar invMass = body.getInvMass();
        // Force and acceleration are spread over dt, while impulse and velocity change act at
        // once; only force and impulse are divided by mass. With mass 2, force 10, impulse 4 and
        // dt 0.02 the gain is 0.1 + 2 = 2.1 m/s.
        btVector3 v = body.getLinearVelocity() + (b.force * invMass + b.acceleration) * dt + b.impulse * invMass +
                      b.velocityChange;
        // Gravity is added here because RebuildBody sets Bullet's own gravity on the body to zero;
        // leaving both on would count it twice.
        if (c.UseGravity()) v += gravity * dt;
        btVector3 w = body.getAngularVelocity() +
                      body.getInvInertiaTensorWorld() * (b.torque * dt + b.angularImpulse) +
                      b.angularAcceleration * dt + b.angularVelocityChange;
        // Drag after the forces, as velocity × (1 − drag·dt).
        v *= std::max(0.0f, 1.0f - c.Drag() * dt);
        // The clamp keeps strong drag from reversing the motion: drag 60 at dt 0.02 gives 1 − 1.2
        // = −0.2, which becomes 0 and stops the body.
        w *= std::max(0.0f, 1.0f - c.AngularDrag() * dt);
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        // Kept from before the solver runs, because a body that hits something has already lost
        // this speed when GatherContacts reports it.
        b.stepVelocity = v;
        ClearInputs(b);
    }
}

void WorldImpl::WriteBack() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (!b.inWorld || b.body->isKinematicObject()) continue;
        // Both tests are needed: a body that fell asleep during the step still has its last move
        // written, and so does one that was woken during it.
        if (!b.activeThisStep && !b.body->isActive()) {
            b.previousPosition = b.currentPosition;
            b.previousRotation = b.currentRotation;
            continue;
        }
        Vector3 p;
        Quaternion q;
        b.ObjectPose(p, q);
        b.previousPosition = b.currentPosition;
        b.previousRotation = b.currentRotation;
        b.currentPosition = p;
        b.currentRotation = q;
        Transform& t = b.component->GetTransform();
        t.SetPositionAndRotation(p, q);
        // Remembering the version of our own write is what lets SyncTransforms take any other
        // version as a move by the game.
        b.transformVersion = t.Version();
    }
}

void WorldImpl::ShowInterpolated(float alpha) {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (!b.inWorld || !b.component->Interpolate() || b.body->isKinematicObject()) continue;
        if (b.previousPosition.ExactlyEquals(b.currentPosition) && b.previousRotation.ExactlyEquals(b.currentRotation))
            continue;
        Transform& t = b.component->GetTransform();
        if (t.Version() != b.transformVersion) continue; // the game moved it; the next step teleports
        // Only the Transform changes; Bullet keeps the simulated pose. With x going from 1 to 2
        // and alpha 0.25 the object is shown at 1.25.
        t.SetPositionAndRotation(Vector3::LerpUnclamped(b.previousPosition, b.currentPosition, alpha),
                                 Quaternion::Slerp(b.previousRotation, b.currentRotation, alpha));
        b.transformVersion = t.Version();
    }
}

void WorldImpl::CheckJoints() {
    for (auto& jp : joints_) {
        JointRecord& j = *jp;
        if (!j.constraint) continue;
        const float force = j.feedback.m_appliedForceBodyA.length();
        const float torque = j.feedback.m_appliedTorqueBodyA.length();
        FixedJoint& joint = *j.component;
        // A row held at its limit reads as the limit itself (give or take rounding): that is a break.
        constexpr float AtLimit = 0.999f;
        // A break force of 1000 gives way from 999 upwards. An infinite limit stays infinite after
        // the scaling, so it does not break under a finite load.
        if (force < joint.BreakForce() * AtLimit && torque < joint.BreakTorque() * AtLimit) continue;
        RemoveConstraint(j);
        Access::MarkBroken(joint);
        // Only queued here, so that no callback can change joints_ while this loop walks it.
        jointBreaks_.push_back({&joint, joint.BreakForce()});
    }
}

void WorldImpl::DispatchJointBreaks() {
    for (size_t i = 0; i < jointBreaks_.size(); ++i) {
        // Copied, because a callback may lead to another push and move the vector's storage.
        const JointBreak event = jointBreaks_[i];
        FixedJoint* joint = event.joint.Get();
        if (!joint) continue;
        GameObject& go = joint->GetGameObject();
        // The count and the joint handle are read again on each turn, since OnJointBreak may
        // remove components or destroy the joint, and go is reached through that joint.
        for (size_t k = 0; k < go.ComponentCount() && event.joint.Get(); ++k) {
            Component& c = go.ComponentAt(k);
            if (c.IsActiveAndEnabled()) c.OnJointBreak(event.breakForce);
        }
        if (FixedJoint* still = event.joint.Get()) still->GetRuntime().Destroy(*still);
    }
    jointBreaks_.clear();
}

void WorldImpl::GatherContacts() {
    contacts_.BeginStep();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjectOwner* oa = OwnerOf(m->getBody0());
        const ObjectOwner* ob = OwnerOf(m->getBody1());
        if (!oa || !ob) continue;
        const bool trigger = oa->trigger || ob->trigger;
        auto awake = [](const BodyRecord* b) { return b && (b->body->isKinematicObject() || b->body->isActive()); };
        // A static object has no body and counts as not awake, so a sleeping box on a static floor
        // is reported as asleep.
        const bool asleep = !awake(oa->body) && !awake(ob->body);
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > TouchingDistance) continue;
            // A body's compound tells its child by index; a single object is its own collider.
            ColliderRecord* ca = oa->collider ? oa->collider : oa->body->ChildAt(pt.m_index0);
            ColliderRecord* cb = ob->collider ? ob->collider : ob->body->ChildAt(pt.m_index1);
            if (!ca || !cb) continue;
            ContactSample sample;
            sample.point = ToVector3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            sample.normalOnB = ToVector3(pt.m_normalWorldOnB);
            sample.distance = pt.getDistance();
            sample.impulse = pt.getAppliedImpulse();
            const Vector3 va = ca->body ? ToVector3(ca->body->stepVelocity) : Vector3::Zero();
            const Vector3 vb = cb->body ? ToVector3(cb->body->stepVelocity) : Vector3::Zero();
            contacts_.Touch(*ca->component, ca->body ? ca->body->component : nullptr, *cb->component,
                            cb->body ? cb->body->component : nullptr, trigger, asleep, sample, va, vb);
        }
    }
    contacts_.EndStep();
}

// --- immediate body operations ----------------------------------------------------------------

void WorldImpl::Teleport(BodyRecord& b, const Vector3& position, const Quaternion& rotation) {
    Transform& t = b.component->GetTransform();
    t.SetPositionAndRotation(position, rotation);
    if (b.inWorld) {
        b.body->setCenterOfMassTransform(b.ToBodyFrame(position, rotation));
        if (b.body->isKinematicObject()) {
            b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        }
        b.transformVersion = t.Version();
        dynamics_.updateSingleAabb(b.body.get());
        // SyncTransforms moves only the triggers of active bodies and runs only in a step, so a
        // query made before that would find them at the old place.
        for (ColliderRecord* f : b.triggers) {
            f->object->setWorldTransform(b.body->getCenterOfMassTransform() * f->offset);
            dynamics_.updateSingleAabb(f->object.get());
        }
    }
    b.previousPosition = b.currentPosition = position;
    b.previousRotation = b.currentRotation = rotation;
    Wake(b);
}

void WorldImpl::Wake(BodyRecord& b) {
    if (!b.body->isKinematicObject()) b.body->activate(true);
}

} // namespace Platform::PhysicsDetail
