// Structure: which collider belongs to which body, compounds, mass properties and joints. Changes
// are gathered as they happen and applied before the next step or query.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform::PhysicsDetail {

namespace {

// Turns queued changes into Bullet objects in stages that depend on each other. SyncStructure
// first takes off affected joints, then places colliders, assigns wheels, rebuilds bodies and at
// last makes the joints again, which need both bodies in the world. Links run both ways: a
// collider knows its body and child index while the body lists its children, triggers, wheels and
// joints, so detaching has to undo both ends. Dirty flags pass the work on: ResolveCollider marks
// a body, and RebuildBody answers with a compound centred on the centre of mass.
btTransform ToBtTransform(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

} // namespace

// --- structural sync --------------------------------------------------------------------------

void WorldImpl::SyncStructure() {
    if (!structureDirty_) return;
    // Cleared before the work, because DetachCollider may set it again on the way; the next sync
    // then just walks the lists once more.
    structureDirty_ = false;
    // Joint frames depend on where the centres of mass are, so joints of changing bodies come off first.
    for (auto& j : joints_)
        if (j->dirty || (j->a && j->a->shapeDirty) || (j->b && j->b->shapeDirty)) {
            RemoveConstraint(*j);
            // RemoveConstraint has cleared both ends, so this mark is all that tells the last loop
            // to build the joint again.
            j->dirty = true;
        }
    for (auto& c : colliders_)
        if (c->resolveDirty) ResolveCollider(*c);
    for (auto& w : wheels_)
        if (w->resolveDirty) ResolveWheel(*w);
    // A body that is not yet in the world enters it here, even if its shape has not changed or it
    // has no colliders.
    for (auto& b : bodies_)
        if (b->shapeDirty || !b->inWorld) RebuildBody(*b);
    for (auto& j : joints_)
        if (j->dirty) ResolveJoint(*j);
}

void WorldImpl::DetachCollider(ColliderRecord& record) {
    if (record.object) {
        // Bullet holds a bare pointer to the object, so it must leave the world before it is
        // freed.
        dynamics_.removeCollisionObject(record.object.get());
        record.object.reset();
        EraseValue(statics_, &record);
        EraseValue(followers_, &record);
    }
    if (BodyRecord* body = record.body) {
        if (record.trigger) {
            EraseValue(body->triggers, &record);
        } else if (record.childIndex >= 0 && size_t(record.childIndex) < body->children.size()) {
            // Bullet moves the last child into the gap; keep our list in the same order.
            const int index = record.childIndex;
            // A child added since the last RebuildBody is in our list but not in the compound, so
            // its index can lie past the compound's end.
            if (index < body->compound->getNumChildShapes()) body->compound->removeChildShapeByIndex(index);
            // Removing A from [A, B, C] gives [C, B], and C takes over index 0.
            std::swap(body->children[size_t(index)], body->children.back());
            body->children.pop_back();
            // If the removed child was the last one, index now equals the size and no other child
            // has moved.
            if (size_t(index) < body->children.size()) body->children[size_t(index)]->childIndex = index;
            body->shapeDirty = true;
            structureDirty_ = true;
        }
        record.body = nullptr;
    }
    record.childIndex = -1;
    record.owner.body = nullptr;
}

void WorldImpl::ResolveCollider(ColliderRecord& record) {
    record.resolveDirty = false;
    // Must run before record.trigger is read anew: DetachCollider uses the old value to choose
    // between the body's trigger list and its children.
    DetachCollider(record);
    if (record.shapeDirty) {
        record.shapeDirty = false;
        record.valid = BuildShape(record);
    }
    Collider& c = *record.component;
    record.trigger = c.IsTrigger();
    if (!record.valid) return;
    BodyRecord* body = FindBodyFor(c.GetTransform());
    if (body && !record.trigger && c.Shape().type == ColliderShapeType::Mesh) {
        Log::Warning("mesh collider on \"" + c.Name() + "\" belongs to the rigid body of \"" +
                     body->component->Name() + "\"; mesh colliders are static only, so it is ignored");
        return;
    }
    record.body = body;
    record.owner.body = body;
    record.owner.trigger = record.trigger;
    if (body && !record.trigger) {
        // A provisional index; RebuildBody numbers the children again when it fills the new
        // compound.
        record.childIndex = int(body->children.size());
        body->children.push_back(&record);
        body->shapeDirty = true;
    } else {
        PlaceOwnObject(record);
    }
}

void WorldImpl::PlaceOwnObject(ColliderRecord& record) {
    const Collider& c = *record.component;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape.get());
    // Bullet keeps the bare address, so the record must not move in memory while the object
    // exists. The contact code gets back from the object to its collider this way.
    object->setUserPointer(&record.owner);
    object->setFriction(c.Friction());
    object->setRestitution(c.Bounciness());
    // Built up from zero because a new btCollisionObject starts out flagged static, which a
    // trigger riding on a body must not be.
    int flags = 0;
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!record.body) flags |= btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    Vector3 position;
    Quaternion rotation;
    ShapePose(record, position, rotation);
    int group, mask;
    if (BodyRecord* body = record.body) {
        // A trigger riding on a body: its pose relative to the body's frame, both read from the
        // transforms (which agree with each other even while interpolated).
        const Transform& bt = body->component->GetTransform();
        const btTransform shownFrame = body->ToBodyFrame(bt.Position(), bt.Rotation());
        record.offset = shownFrame.inverse() * ToBtTransform(position, rotation);
        // With the shown frame at x = 10 and the trigger at 12 the offset is 2, so a body
        // simulated at 10.5 carries its trigger at 12.5. A body not yet in the world has no
        // simulated pose to use, and RebuildBody places the trigger again.
        object->setWorldTransform(body->inWorld ? body->body->getCenterOfMassTransform() * record.offset
                                                : shownFrame * record.offset);
        group = GroupBodyTrigger;
        mask = GroupEverything;
        body->triggers.push_back(&record);
        followers_.push_back(&record);
    } else {
        object->setWorldTransform(ToBtTransform(position, rotation));
        object->setActivationState(ISLAND_SLEEPING); // no box updates until it is moved
        group = record.trigger ? GroupStaticTrigger : GroupStatic;
        // Bullet pairs two objects only if each one's mask holds the other's group, so keep this
        // in line with the masks in RebuildBody. As set, a kinematic body meets static triggers
        // but not solid static colliders.
        mask = record.trigger ? (GroupDynamic | GroupKinematic | GroupBodyTrigger) : (GroupDynamic | GroupBodyTrigger);
        statics_.push_back(&record);
    }
    record.transformVersion = c.GetTransform().Version();
    dynamics_.addCollisionObject(object.get(), group, mask);
    record.object = std::move(object);
}

// Takes the body out of the world, replaces its compound, mass and material, and puts it back at
// the same object pose, even if the centre of mass has shifted within the object.
void WorldImpl::RebuildBody(BodyRecord& b) {
    RigidBody& c = *b.component;
    btRigidBody& body = *b.body;
    const Transform& t = c.GetTransform();
    Vector3 position = t.Position();
    Quaternion rotation = t.Rotation();
    const bool wasInWorld = b.inWorld;
    if (wasInWorld) {
        // The simulated pose, not the (possibly interpolated) one on show.
        b.ObjectPose(position, rotation);
        dynamics_.removeRigidBody(&body);
        b.inWorld = false;
    }
    // Child poses in the body object's frame, read from the transforms (which agree with each other).
    const Quaternion toLocal = t.Rotation().Inverse();
    const Vector3 origin = t.Position();
    struct Child {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Child> poses;
    poses.reserve(b.children.size());
    float totalVolume = 0.0f;
    Vector3 weighted;
    for (ColliderRecord* k : b.children) {
        Vector3 p;
        Quaternion q;
        ShapePose(*k, p, q);
        poses.push_back({toLocal * (p - origin), toLocal * q});
        totalVolume += k->volume;
        weighted += poses.back().position * k->volume;
    }
    // A centre set by the game wins. Otherwise volumes 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3;
    // without any volume it is the object's origin.
    Vector3 com = Access::CenterOfMassSet(c) ? Access::CenterOfMassSetting(c)
                                             : (totalVolume > 0.0f ? weighted / totalVolume : Vector3::Zero());
    const float mass = c.Mass();
    // Diagonal inertia about the centre of mass, each child weighted by its volume.
    btVector3 inertia(0, 0, 0);
    // The first argument turns on Bullet's bounding box tree, here for more than eight children;
    // the second reserves room.
    auto compound = std::make_unique<btCompoundShape>(b.children.size() > 8, int(b.children.size()));
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderRecord& k = *b.children[i];
        const Vector3 d = poses[i].position - com;
        // Bullet turns a body about the origin of its shape, so children are placed relative to
        // the centre of mass.
        compound->addChildShape(btTransform(ToBt(poses[i].rotation), ToBt(d)), k.shape.get());
        k.childIndex = int(i);
        if (totalVolume <= 0.0f) continue;
        // Mass is shared by volume: 10 kg over volumes 1 and 3 gives 2.5 and 7.5.
        const float m = mass * k.volume / totalVolume;
        const btMatrix3x3 r(ToBt(poses[i].rotation));
        for (int axis = 0; axis < 3; ++axis) {
            float own = 0.0f;
            // This is the diagonal of R·I·Rᵀ, the child's inertia per unit mass turned into body
            // axes; the off-diagonal terms are dropped.
            for (int j = 0; j < 3; ++j) own += r[axis][j] * r[axis][j] * k.unitInertia[j];
            // Parallel axis term, the squared distance from this axis: d = (3, 0, 0) adds 0 about
            // x and 9 about y and z.
            const float parallel = d.SqrMagnitude() - d[axis] * d[axis];
            inertia[axis] += m * (own + parallel);
        }
    }
    if (totalVolume <= 0.0f) inertia = btVector3(1, 1, 1) * (0.1f * mass); // a 0.5 m ball
    // Bullet reads an inertia of 0 as an axis that cannot turn, so each axis gets a tiny minimum.
    inertia.setMax(btVector3(1, 1, 1) * (1e-6f * mass));
    // The body is switched to the new compound before the move below frees the old one.
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.comLocal = ToBt(com);
    b.inertia = inertia;

    const bool kinematic = c.IsKinematic();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(mass, inertia);
        // setActivationState refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic
        // has to be forced back or it would never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    // A Bullet body has a single friction and restitution, so the first child speaks for them all.
    // Detaching that child moves the last one to the front and can change both.
    const Collider* first = b.children.empty() ? nullptr : b.children.front()->component;
    body.setFriction(first ? first->Friction() : 0.6f);
    body.setRestitution(first ? first->Bounciness() : 0.0f);
    // Drag is already applied in IntegrateForces.
    body.setDamping(0.0f, 0.0f);
    body.setSleepingThresholds(c.SleepLinearThreshold(), c.SleepAngularThreshold());
    if (c.Settings().continuousCollision && !b.children.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        // The thinnest side sets the scale: at 0.2 m, sweeping starts once a step moves the body
        // more than 0.1 m, with a sphere of radius 0.08 m. A threshold of 0 turns sweeping off.
        const float smallest = (hi - lo)[(hi - lo).minAxis()];
        body.setCcdMotionThreshold(0.5f * smallest);
        body.setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }
    body.setCenterOfMassTransform(b.ToBodyFrame(position, rotation));
    // A body that was already in the world keeps its interpolation history and its old version, so
    // a move the game has just made is still noticed by SyncTransforms.
    if (!wasInWorld) {
        b.previousPosition = b.currentPosition = position;
        b.previousRotation = b.currentRotation = rotation;
        b.transformVersion = t.Version();
    }
    if (kinematic)
        dynamics_.addRigidBody(&body, GroupKinematic, GroupDynamic | GroupStaticTrigger | GroupBodyTrigger);
    else
        dynamics_.addRigidBody(&body, GroupDynamic, GroupEverything);
    // Must follow addRigidBody, which gives the body the world's gravity.
    body.setGravity(btVector3(0, 0, 0));
    body.activate(true);
    b.inWorld = true;
    b.shapeDirty = false;
    // Triggers riding on the body keep their pose relative to its (possibly moved) centre of mass.
    const btTransform frame = body.getCenterOfMassTransform();
    for (ColliderRecord* k : b.triggers) {
        Vector3 p;
        Quaternion q;
        ShapePose(*k, p, q);
        const Vector3 local = toLocal * (p - origin);
        k->offset = btTransform(ToBt(toLocal * q), ToBt(local - com));
        k->object->setWorldTransform(frame * k->offset);
    }
}

void WorldImpl::ResolveWheel(WheelRecord& record) {
    record.resolveDirty = false;
    BodyRecord* body = FindBodyFor(record.component->GetTransform());
    // With the same body as before, the wheel is already in its list, and adding it again would
    // make a duplicate.
    if (body == record.body) return;
    if (record.body) EraseValue(record.body->wheels, &record);
    record.body = body;
    if (body) body->wheels.push_back(&record);
}

void WorldImpl::RemoveConstraint(JointRecord& record) {
    if (record.constraint) {
        dynamics_.removeConstraint(record.constraint.get());
        record.constraint.reset();
    }
    if (record.a) EraseValue(record.a->joints, &record);
    if (record.b) EraseValue(record.b->joints, &record);
    record.a = record.b = nullptr;
}

void BreakableFixedConstraint::getInfo1(btConstraintInfo1* info) {
    btFixedConstraint::getInfo1(info);
    // Kept for getInfo2, whose info does not carry the number of rows.
    rows_ = info->m_numConstraintRows;
}

void BreakableFixedConstraint::getInfo2(btConstraintInfo2* info) {
    btFixedConstraint::getInfo2(info);
    if (!(info->fps > 0)) return;
    // The solver limits impulses per step, and fps is 1/dt: 500 N at dt 0.02 is 500 / 50 = 10 N·s.
    const btScalar force = joint_->BreakForce() / info->fps, torque = joint_->BreakTorque() / info->fps; // N·s, N·m·s
    for (int row = 0; row < rows_; ++row) {
        const int at = row * info->rowskip;
        const btScalar* linear = info->m_J1linearAxis + at;
        // A row with a linear axis holds position and gets the force limit; a row without one
        // holds rotation and gets the torque limit.
        const btScalar limit = linear[0] * linear[0] + linear[1] * linear[1] + linear[2] * linear[2] > 0 ? force : torque;
        // The max and min can only narrow the range Bullet has set, never widen it.
        info->m_lowerLimit[at] = std::max(info->m_lowerLimit[at], -limit);
        info->m_upperLimit[at] = std::min(info->m_upperLimit[at], limit);
    }
}

void WorldImpl::ResolveJoint(JointRecord& record) {
    record.dirty = false;
    RemoveConstraint(record);
    FixedJoint& joint = *record.component;
    if (joint.IsBroken()) return;
    RigidBody* own = joint.GetComponent<RigidBody>();
    BodyRecord* a = own ? Access::Record(*own) : nullptr;
    if (!a || a->world != this || !a->inWorld) {
        // The flag keeps the warning from being repeated at later syncs.
        if (!record.reported)
            Log::Warning("fixed joint on \"" + joint.Name() + "\" has no enabled rigid body on its object; it holds nothing");
        record.reported = true;
        return;
    }
    BodyRecord* b = nullptr;
    if (RigidBody* other = joint.ConnectedBody()) {
        b = Access::Record(*other);
        if (!b || b->world != this || !b->inWorld || b == a) return; // waits for the other body
    }
    const btTransform& xa = a->body->getCenterOfMassTransform();
    const btTransform xb = b ? b->body->getCenterOfMassTransform() : btTransform::getIdentity();
    // Without a connected body the joint holds to Bullet's shared fixed body, with xb as identity,
    // so the frame below is simply a's world pose.
    btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
    // Freezes the present relative pose: with a at x = 5 and b at x = 2, both unrotated, a's
    // origin is held at x = 3 in b's frame.
    record.constraint = std::make_unique<BreakableFixedConstraint>(joint, *a->body, other, btTransform::getIdentity(),
                                                                   xb.inverse() * xa);
    record.feedback = btJointFeedback();
    // Bullet writes through this pointer during the step, so the record must stay in place as long
    // as the constraint does.
    record.constraint->setJointFeedback(&record.feedback);
    record.constraint->enableFeedback(true);
    // The second argument turns off collisions between the two joined bodies.
    dynamics_.addConstraint(record.constraint.get(), true);
    record.a = a;
    record.b = b;
    a->joints.push_back(&record);
    if (b) b->joints.push_back(&record);
}

} // namespace Platform::PhysicsDetail
