/*
 * Stores a box as centre and half-size, which makes overlap, distance and transform tests short
 * sums per axis. Corners are derived on demand, and growing goes through them: Encapsulate merges
 * the min and max corners, then FromMinMax rebuilds the centre and extents.
 */
#pragma once
// Axis-aligned box in world or mesh units: a centre and half-sizes (extents >= 0).
#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace Platform {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half-size: size 4 gives extents 2.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }

    // The old box stays inside the result, so start from the first point; a zero box at the origin
    // would keep the origin in.
    constexpr void Encapsulate(Vector3 point) { *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    constexpr void Encapsulate(const Bounds& other) {
        *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
    }
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that merely touch count as intersecting.
    constexpr bool Intersects(const Bounds& o) const {
        return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::fabs(center.y - o.center.y) <= extents.y + o.extents.y &&
               std::fabs(center.z - o.center.z) <= extents.z + o.extents.z;
    }
    // Squared distance from p to the box (0 inside).
    float SqrDistance(Vector3 p) const {
        // Overshoot past the faces per axis, cut to 0 within them: extents 1, offset 3 gives 2, so
        // 4 squared.
        const Vector3 d = Vector3::Max(Vector3::Zero(), Vector3(std::fabs(p.x - center.x), std::fabs(p.y - center.y),
                                                                std::fabs(p.z - center.z)) - extents);
        return d.SqrMagnitude();
    }

    // The box around this one after an affine transform (exact for the transformed corners' hull).
    Bounds Transformed(const Matrix4x4& m) const {
        const Vector3 c = m.MultiplyPoint3x4(center);
        Vector3 e;
        // Absolute values keep rotated or mirrored axes from cancelling each other.
        for (int row = 0; row < 3; ++row)
            e[row] = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y + std::fabs(m(row, 2)) * extents.z;
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
};

} // namespace Platform
