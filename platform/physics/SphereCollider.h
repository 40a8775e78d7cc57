#pragma once
// A sphere; its radius is scaled by the largest axis of the object's lossy scale.
#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}

    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }

    ColliderShape Shape() const override {
        ColliderShape s;
        s.type = ColliderShapeType::Sphere;
        s.radius = radius_;
        return s;
    }

private:
    float radius_ = 0.5f;
};

} // namespace Platform
