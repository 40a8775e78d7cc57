// Records of the components registered with a world, created and freed as they come and go.
#include "platform/physics/PhysicsInternal.h"

namespace Platform::PhysicsDetail {

// --- records ----------------------------------------------------------------------------------

btTransform BodyRecord::ToBodyFrame(const Vector3& position, const Quaternion& rotation) const {
    // Bullet places a body by its centre of mass, so the object's position is shifted by the
    // rotated comLocal. With no rotation, an object at the origin and comLocal (0, -0.5, 0), the
    // body sits at (0, -0.5, 0).
    return btTransform(ToBt(rotation), ToBt(position + rotation * ToVector3(comLocal)));
}

// Inverse of ToBodyFrame: the rotation has to be read first, because it turns comLocal before that
// is subtracted.
void BodyRecord::ObjectPose(Vector3& position, Quaternion& rotation) const {
    const btTransform& xf = body->getCenterOfMassTransform();
    rotation = ToQuaternion(xf.getRotation());
    position = ToVector3(xf.getOrigin()) - rotation * ToVector3(comLocal);
}

WorldImpl::WorldImpl(Scene& scene, Vector3 gravity) : scene_(&scene), gravity_(gravity) {
    dynamics_.setGravity(btVector3(0, 0, 0)); // gravity goes in with the other forces, before drag
    dynamics_.setForceUpdateAllAabbs(false);  // static things keep their boxes until moved
}

// Constraints go first because they refer to the bodies they join. Each component's record pointer
// is cleared as well, so a later Remove call on it finds null and returns instead of reaching into
// a freed world.
WorldImpl::~WorldImpl() {
    contacts_.Clear();
    for (auto& j : joints_) {
        RemoveConstraint(*j);
        Access::Record(*j->component) = nullptr;
    }
    for (auto& w : wheels_) Access::Record(*w->component) = nullptr;
    for (auto& c : colliders_) {
        if (c->object) dynamics_.removeCollisionObject(c->object.get());
        Access::Record(*c->component) = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) dynamics_.removeRigidBody(b->body.get());
        Access::Record(*b->component) = nullptr;
    }
}

// --- registration -----------------------------------------------------------------------------

void WorldImpl::AddBody(RigidBody& component) {
    if (Access::Record(component)) return;
    auto record = std::make_unique<BodyRecord>();
    record->world = this;
    record->component = &component;
    record->owner.body = record.get();
    record->compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(component.Mass(), nullptr, record->compound.get(),
                                                  btVector3(1, 1, 1));
    record->body = std::make_unique<btRigidBody>(info);
    // Bullet keeps a raw pointer into the record. The record lives on the heap, so moving its
    // unique_ptr into bodies_, or growing that vector, does not change the address.
    record->body->setUserPointer(&record->owner);
    Vector3 v, w;
    // Velocity held by the component while it has no record carries over to the new body;
    // RemoveBody writes it back, so removing and adding a body again keeps its motion.
    Access::ShadowVelocity(component, v, w);
    record->body->setLinearVelocity(ToBt(v));
    record->body->setAngularVelocity(ToBt(w));
    Access::Record(component) = record.get();
    bodies_.push_back(std::move(record));
    // Colliders and wheels below this object may so far belong to a body further up or to none, so
    // they have to look for their body again.
    MarkSubtree(component.GetGameObject());
    structureDirty_ = true;
}

// Takes a body out while its colliders, wheels and joints stay registered. Everything that points
// at the record is detached and marked dirty first, and the record is erased last.
void WorldImpl::RemoveBody(RigidBody& component) {
    BodyRecord* record = Access::Record(component);
    if (!record) return;
    Access::SetShadowVelocity(component, ToVector3(record->body->getLinearVelocity()),
                              ToVector3(record->body->getAngularVelocity()));
    // Loops over a copy, so that changes to record->joints while constraints are removed cannot
    // disturb the iteration.
    for (JointRecord* j : std::vector<JointRecord*>(record->joints)) {
        RemoveConstraint(*j);
        j->dirty = true;
    }
    // Solid children and triggers are gathered in a separate list for the same reason, as
    // detaching may edit the originals.
    std::vector<ColliderRecord*> members = record->children;
    members.insert(members.end(), record->triggers.begin(), record->triggers.end());
    for (ColliderRecord* c : members) {
        DetachCollider(*c);
        c->resolveDirty = true;
    }
    // RemoveWheel follows a wheel's body pointer when it is set, so leaving it in place would lead
    // to the erased record.
    for (WheelRecord* w : record->wheels) {
        w->body = nullptr;
        w->resolveDirty = true;
    }
    // Must happen before EraseRecord, since the record owns the btRigidBody that the dynamics
    // world points to.
    if (record->inWorld) dynamics_.removeRigidBody(record->body.get());
    Access::Record(component) = nullptr;
    EraseRecord(bodies_, record);
    structureDirty_ = true;
}

void WorldImpl::BodyChanged(BodyRecord& record) {
    record.shapeDirty = true;
    structureDirty_ = true;
}

void WorldImpl::AddCollider(Collider& component) {
    if (Access::Record(component)) return;
    auto record = std::make_unique<ColliderRecord>();
    record->world = this;
    record->component = &component;
    record->owner.collider = record.get();
    Access::Record(component) = record.get();
    colliders_.push_back(std::move(record));
    structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider& component) {
    ColliderRecord* record = Access::Record(component);
    if (!record) return;
    // Contacts are dropped and the collider detached while its record still exists; erasing the
    // record comes last.
    contacts_.Forget(component);
    DetachCollider(*record);
    Access::Record(component) = nullptr;
    EraseRecord(colliders_, record);
    structureDirty_ = true;
}

void WorldImpl::ColliderChanged(Collider& component) {
    ColliderRecord* record = Access::Record(component);
    if (!record) return;
    // A solid turning into a trigger (or back) ends its contacts; new ones start as the other kind.
    if (record->valid && record->trigger != component.IsTrigger()) contacts_.Forget(component);
    record->shapeDirty = true;
    record->resolveDirty = true;
    structureDirty_ = true;
}

void WorldImpl::AddWheel(WheelCollider& component) {
    if (Access::Record(component)) return;
    auto record = std::make_unique<WheelRecord>();
    record->world = this;
    record->component = &component;
    const WheelSettings& s = component.settings;
    // The suspension starts at its rest length: 0.3 m of travel with a target position of 0.5
    // gives 0.15 m.
    Access::State(component).suspensionLength = s.suspensionDistance * (1.0f - s.suspensionSpring.targetPosition);
    Access::Record(component) = record.get();
    wheels_.push_back(std::move(record));
    structureDirty_ = true;
}

void WorldImpl::RemoveWheel(WheelCollider& component) {
    WheelRecord* record = Access::Record(component);
    if (!record) return;
    // The body's wheel list holds raw pointers that StepBodyWheels follows, so the wheel must
    // leave it before its record is erased.
    if (record->body) EraseValue(record->body->wheels, record);
    Access::Record(component) = nullptr;
    EraseRecord(wheels_, record);
}

void WorldImpl::AddJoint(FixedJoint& component) {
    if (Access::Record(component)) return;
    auto record = std::make_unique<JointRecord>();
    record->world = this;
    record->component = &component;
    Access::Record(component) = record.get();
    joints_.push_back(std::move(record));
    structureDirty_ = true;
}

void WorldImpl::RemoveJoint(FixedJoint& component) {
    JointRecord* record = Access::Record(component);
    if (!record) return;
    RemoveConstraint(*record);
    Access::Record(component) = nullptr;
    EraseRecord(joints_, record);
}

// Only sets flags; a joint without a record is ignored.
void WorldImpl::JointChanged(FixedJoint& component) {
    if (JointRecord* record = Access::Record(component)) {
        record->dirty = true;
        structureDirty_ = true;
    }
}

// Appends components whose object now lies in another scene than this world's. It only lists them,
// because removing records here would change the vectors being walked.
void WorldImpl::CollectStrays(std::vector<Component*>& out) const {
    auto stray = [&](Component& c) {
        if (&c.GetGameObject().GetScene() != scene_) out.push_back(&c);
    };
    for (const auto& b : bodies_) stray(*b->component);
    for (const auto& c : colliders_) stray(*c->component);
    for (const auto& w : wheels_) stray(*w->component);
    for (const auto& j : joints_) stray(*j->component);
}

// Flags colliders and wheels under root to find their body again, passing over those with no
// record or one from another world.
void WorldImpl::MarkSubtree(GameObject& root) {
    std::vector<Collider*> colliders;
    root.GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders)
        if (ColliderRecord* r = Access::Record(*c); r && r->world == this) r->resolveDirty = true;
    std::vector<WheelCollider*> wheels;
    root.GetComponentsInChildren<WheelCollider>(wheels, true);
    for (WheelCollider* w : wheels)
        if (WheelRecord* r = Access::Record(*w); r && r->world == this) r->resolveDirty = true;
    // Marks the joints of the whole world, not just those under root, since a joint elsewhere may
    // involve a body in this subtree.
    for (auto& j : joints_) j->dirty = true;
}

// Searches the object itself first and then its ancestors, so the nearest body wins. A RigidBody
// without a record in this world is passed over and the climb goes on; null means no body was
// found.
BodyRecord* WorldImpl::FindBodyFor(const Transform& transform) const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        for (size_t i = 0; i < go.ComponentCount(); ++i)
            if (auto* body = dynamic_cast<RigidBody*>(&go.ComponentAt(i)))
                if (BodyRecord* r = Access::Record(*body); r && r->world == this) return r;
    }
    return nullptr;
}

} // namespace Platform::PhysicsDetail
