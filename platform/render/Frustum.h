#pragma once
// The six planes of a view volume, taken from a GL clip-space matrix, for culling boxes.
#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/render/Bounds.h"

namespace Platform {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Matrix4x4& viewProjection) {
        const Vector4 r0 = viewProjection.GetRow(0), r1 = viewProjection.GetRow(1), r2 = viewProjection.GetRow(2),
                      r3 = viewProjection.GetRow(3);
        planes_[0] = r3 + r0;
        planes_[1] = r3 - r0;
        planes_[2] = r3 + r1;
        planes_[3] = r3 - r1;
        planes_[4] = r3 + r2;
        planes_[5] = r3 - r2;
    }
    // False only when the box is wholly outside one plane (a few boxes near corners pass anyway).
    bool Intersects(const Bounds& b) const {
        for (const Vector4& p : planes_) {
            const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            const float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (d + r < 0.0f) return false;
        }
        return true;
    }

private:
    Vector4 planes_[6];
};

} // namespace Platform
