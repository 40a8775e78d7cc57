#pragma once
// Base of the colliders. A collider on an object with a rigid body, or on a descendant of one, is part
// of that body (the nearest enabled body up the parent chain); without one it is static. A trigger
// collider does not push anything: it reports OnTriggerEnter/Exit to its own components and to the
// other collider's (and, for a collider that belongs to a body, to the body's object as well).
//
// Shape settings may be changed at any time; the world rebuilds the shape before its next step or
// query. The object's lossy scale is read when the shape is built (on enable or after a change). The
// poses of colliders on child objects of a body are read when the body's shape is (re)built.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/TriangleMesh.h"

namespace Platform {

class RigidBody;
namespace PhysicsDetail {
struct Access;
struct ColliderRecord;
} // namespace PhysicsDetail

enum class ColliderShapeType { Box, Sphere, Capsule, Mesh };

// The description a collider hands the world. Lengths are local (before the object's scale).
struct ColliderShape {
    ColliderShapeType type = ColliderShapeType::Box;
    Vector3 size{1.0f, 1.0f, 1.0f}; // box edge lengths
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule, end to end, including both caps
    int direction = 1;              // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const TriangleMesh> mesh;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape's centre in the object's local space.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    // Coulomb friction and restitution; a contact uses the product of both sides' values. A body
    // made of several colliders uses the values of its first one.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with (as placed at the last physics update, or the one it will join
    // when not placed yet); null when static.
    RigidBody* AttachedRigidBody() const;

    virtual ColliderShape Shape() const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider() = default;
    // Derived setters call this after a shape value changed.
    void ShapeChanged();

private:
    friend struct PhysicsDetail::Access;
    PhysicsDetail::ColliderRecord* record_ = nullptr;
    Vector3 center_;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    bool isTrigger_ = false;
};

} // namespace Platform
