#pragma once
#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size) : size_(size) {}

    // Edge lengths in local units; negative values are taken as their magnitude.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) {
        size_ = size;
        ShapeChanged();
    }

    ColliderShape Shape() const override {
        ColliderShape s;
        s.type = ColliderShapeType::Box;
        s.size = size_;
        return s;
    }

private:
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

} // namespace Platform
