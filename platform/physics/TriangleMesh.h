#pragma once
// Triangle soup for static mesh colliders: vertices in the collider object's local space (metres before
// its scale) and three indices per triangle. Treat it as immutable once a collider holds it; colliders
// share it through a shared_ptr, so one mesh can back many colliders.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"

namespace Platform {

struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
};

} // namespace Platform
