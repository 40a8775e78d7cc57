#pragma once
// Private to platform/physics: the Bullet world behind a PhysicsWorld and the records it keeps for each
// registered component. Components point at their record; a record points back at its component and
// is freed when the component leaves the world (disabled or destroyed) or the world goes.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace Platform::PhysicsDetail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToVector3(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToQuaternion(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

// Broadphase groups. Static things never pair with each other and kinematic bodies never pair with
// static solids, so a large static city costs nothing until something moves through it.
enum FilterGroup : int {
    GroupDynamic = 1,
    GroupStatic = 2,
    GroupKinematic = 4,
    GroupStaticTrigger = 8,
    GroupBodyTrigger = 16,
    GroupEverything = 31,
};

struct BodyRecord;
struct ColliderRecord;
class WorldImpl;

// What a Bullet collision object stands for; stored as its user pointer.
struct ObjectOwner {
    BodyRecord* body = nullptr;         // the body it moves with, if any
    ColliderRecord* collider = nullptr; // the collider it is; null for a body's compound
    bool trigger = false;
};

inline const ObjectOwner* OwnerOf(const btCollisionObject* object) {
    return static_cast<const ObjectOwner*>(object->getUserPointer());
}

struct ColliderRecord {
    WorldImpl* world = nullptr;
    Collider* component = nullptr;
    ObjectOwner owner;
    BodyRecord* body = nullptr; // attachment as of the last structural sync
    // The built shape and what it needs kept alive.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> innerShape; // a mesh under its scaled wrapper
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::shared_ptr<const TriangleMesh> mesh;
    // Own collision object when static or a trigger; null while a child of a body's compound.
    std::unique_ptr<btCollisionObject> object;
    btTransform offset = btTransform::getIdentity(); // pose in its body's frame (followers), else unused
    Vector3 builtScale{1.0f, 1.0f, 1.0f};
    float volume = 0.0f;
    btVector3 unitInertia{0, 0, 0}; // inertia per kilogram, in the shape's axes
    uint64_t transformVersion = 0;
    int childIndex = -1;
    bool trigger = false; // as placed
    bool valid = false;   // the shape was built
    bool shapeDirty = true;
    bool resolveDirty = true;
};

struct WheelRecord {
    WorldImpl* world = nullptr;
    WheelCollider* component = nullptr;
    BodyRecord* body = nullptr;
    bool resolveDirty = true;
    // Scratch of the current step.
    bool hit = false;
    float hitDistance = 0.0f; // suspension length: mount point to wheel centre, negative past the stop
    btVector3 point, normal, mount;
    ColliderRecord* groundCollider = nullptr;
    BodyRecord* groundBody = nullptr;
};

// A fixed constraint that never carries more than its joint's break force (on the rows that hold
// position) or break torque (on the rows that hold rotation) within a step: past that it gives way
// at once, so what hits it hard loses only that much, and CheckJoints breaks it after the step.
class BreakableFixedConstraint final : public btFixedConstraint {
public:
    BreakableFixedConstraint(const FixedJoint& joint, btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                             const btTransform& frameB)
        : btFixedConstraint(a, b, frameA, frameB), joint_(&joint) {}
    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

private:
    const FixedJoint* joint_;
    int rows_ = 0;
};

struct JointRecord {
    WorldImpl* world = nullptr;
    FixedJoint* component = nullptr;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    std::unique_ptr<BreakableFixedConstraint> constraint;
    btJointFeedback feedback;
    bool dirty = true;
    bool reported = false; // a missing body is logged once
};

struct BodyRecord {
    WorldImpl* world = nullptr;
    RigidBody* component = nullptr;
    ObjectOwner owner;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::vector<ColliderRecord*> children; // compound child order
    std::vector<ColliderRecord*> triggers;
    std::vector<WheelRecord*> wheels;
    std::vector<JointRecord*> joints;
    // Accumulated until the next step.
    btVector3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocityChange{0, 0, 0};
    btVector3 torque{0, 0, 0}, angularAcceleration{0, 0, 0}, angularImpulse{0, 0, 0}, angularVelocityChange{0, 0, 0};
    btVector3 comLocal{0, 0, 0}; // object axes
    btVector3 inertia{1, 1, 1};
    btVector3 stepVelocity{0, 0, 0}; // going into the solver this step
    Vector3 previousPosition, currentPosition;
    Quaternion previousRotation, currentRotation;
    uint64_t transformVersion = 0;
    bool inWorld = false;
    bool shapeDirty = true;
    bool activeThisStep = false;
    bool hasInput = false;

    bool Kinematic() const { return component->IsKinematic(); }
    ColliderRecord* ChildAt(int index) const {
        return index >= 0 && size_t(index) < children.size() ? children[size_t(index)] : nullptr;
    }
    // Object pose <-> Bullet pose (whose origin is the centre of mass).
    btTransform ToBodyFrame(const Vector3& position, const Quaternion& rotation) const;
    void ObjectPose(Vector3& position, Quaternion& rotation) const;
};

// Reaches the private parts of the components.
struct Access {
    using WheelState = WheelCollider::State;
    static ColliderRecord*& Record(Collider& c) { return c.record_; }
    static BodyRecord*& Record(RigidBody& b) { return b.record_; }
    static WheelRecord*& Record(WheelCollider& w) { return w.record_; }
    static JointRecord*& Record(FixedJoint& j) { return j.record_; }
    static WheelState& State(WheelCollider& w) { return w.state_; }
    static bool CenterOfMassSet(const RigidBody& b) { return b.centerOfMassSet_; }
    static Vector3 CenterOfMassSetting(const RigidBody& b) { return b.centerOfMass_; }
    static void SetShadowVelocity(RigidBody& b, Vector3 v, Vector3 w) {
        b.velocity_ = v;
        b.angularVelocity_ = w;
    }
    static void ShadowVelocity(const RigidBody& b, Vector3& v, Vector3& w) {
        v = b.velocity_;
        w = b.angularVelocity_;
    }
    static void MarkBroken(FixedJoint& j) { j.broken_ = true; }
};

// Skips pairs that cannot matter: two things with no body, same-body pairs, solids with no dynamic
// side, and pairs whose moving sides are all asleep (their last contacts are kept meanwhile).
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct RayResult {
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    float fraction = 1.0f; // along the segment
    ColliderRecord* collider = nullptr;
};

struct JointBreak {
    Ref<FixedJoint> joint;
    float breakForce = 0.0f;
};

class WorldImpl {
public:
    WorldImpl(Scene& scene, Vector3 gravity);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    Scene& GetScene() const { return *scene_; }
    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }

    // Registration, from the components' OnEnable/OnDisable.
    void AddBody(RigidBody& component);
    void RemoveBody(RigidBody& component);
    void BodyChanged(BodyRecord& record); // mass, centre of mass or kinematic flag
    void AddCollider(Collider& component);
    void RemoveCollider(Collider& component);
    void ColliderChanged(Collider& component);
    void ColliderDestroyed(Collider& component) { contacts_.DeliverExitsOf(component); }
    void AddWheel(WheelCollider& component);
    void RemoveWheel(WheelCollider& component);
    void AddJoint(FixedJoint& component);
    void RemoveJoint(FixedJoint& component);
    void JointChanged(FixedJoint& component);

    // Registered components whose object has moved to another scene (kept across loads).
    void CollectStrays(std::vector<Component*>& out) const;

    void SyncStructure();
    void Step(float dt);
    void ShowInterpolated(float alpha);
    // Closest hit on the segment, skipping triggers unless asked, colliders off the mask, and `ignore`.
    bool CastRay(const btVector3& from, const btVector3& to, uint32_t layerMask, bool hitTriggers,
                 const BodyRecord* ignore, RayResult& result);

    // Body operations that must reach Bullet at once.
    void Teleport(BodyRecord& record, const Vector3& position, const Quaternion& rotation);
    void Wake(BodyRecord& record);

    size_t BodyCount() const { return bodies_.size(); }
    size_t ColliderCount() const { return colliders_.size(); }
    size_t ContactPairCount() const { return contacts_.PairCount(); }

private:
    // Structure (WorldStructure.cpp).
    BodyRecord* FindBodyFor(const Transform& transform) const;
    void MarkSubtree(GameObject& root);
    void ResolveCollider(ColliderRecord& record);
    void DetachCollider(ColliderRecord& record);
    bool BuildShape(ColliderRecord& record);
    void PlaceOwnObject(ColliderRecord& record);
    void RebuildBody(BodyRecord& record);
    void RemoveConstraint(JointRecord& record);
    void ResolveJoint(JointRecord& record);
    void ResolveWheel(WheelRecord& record);
    // Step (WorldStep.cpp).
    void SyncTransforms();
    void IntegrateForces(float dt);
    void WriteBack();
    void CheckJoints();
    void GatherContacts();
    void DispatchJointBreaks();
    // Wheels (WheelStep.cpp).
    void StepWheels(float dt);
    void StepBodyWheels(BodyRecord& body, float dt);

    Scene* scene_;
    Vector3 gravity_;

    btDefaultCollisionConfiguration config_;
    FilteringDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};

    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<WheelRecord>> wheels_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<ColliderRecord*> statics_;   // own objects without a body
    std::vector<ColliderRecord*> followers_; // triggers that move with a body
    std::vector<JointBreak> jointBreaks_;
    std::vector<Vector3> wheelMounts_; // scratch of the wheel step
    std::vector<float> wheelShares_;
    std::vector<Quaternion> wheelRotations_;
    ContactTracker contacts_;
    bool structureDirty_ = true;
};

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

template <class T>
void EraseRecord(std::vector<std::unique_ptr<T>>& list, T* record) {
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == record; }));
}

// Pose of a collider's shape centre in world space, from its transform.
inline void ShapePose(const ColliderRecord& record, Vector3& position, Quaternion& rotation) {
    const Transform& t = record.component->GetTransform();
    rotation = t.Rotation();
    position = t.Position() + rotation * Vector3::Scale(record.builtScale, record.component->Center());
}

// The world of the component's scene, or null when no physics system is installed (or, without
// `create`, when the scene has no world yet or is going away).
WorldImpl* WorldOf(const Component& component, bool create);

// The nearest enabled rigid body up the parent chain, from the scene tree alone: what a collider or
// wheel will belong to before the world has placed it.
RigidBody* NearestEnabledBody(const Transform& from);

} // namespace Platform::PhysicsDetail
