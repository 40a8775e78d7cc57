#pragma once
// A static triangle mesh (roads, buildings, terrain). Only static: on an object that belongs to a rigid
// body it is ignored with a warning. Both faces of every triangle collide.
#include <memory>

#include "platform/physics/Collider.h"

namespace Platform {

class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh) : mesh_(std::move(mesh)) {}

    const std::shared_ptr<const TriangleMesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
        mesh_ = std::move(mesh);
        ShapeChanged();
    }

    ColliderShape Shape() const override {
        ColliderShape s;
        s.type = ColliderShapeType::Mesh;
        s.mesh = mesh_;
        return s;
    }

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

} // namespace Platform
