#pragma once
// A capsule along one local axis. Height is end to end including both caps; a height below twice the
// radius makes a sphere.
#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    float Height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        ShapeChanged();
    }
    // 0 X, 1 Y, 2 Z.
    int Direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis;
        ShapeChanged();
    }

    ColliderShape Shape() const override {
        ColliderShape s;
        s.type = ColliderShapeType::Capsule;
        s.radius = radius_;
        s.height = height_;
        s.direction = direction_;
        return s;
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace Platform
