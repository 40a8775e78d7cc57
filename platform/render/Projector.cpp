/*
 * Derives a clip matrix and an enclosing world box from the same settings. Both methods repeat the
 * same limits on planes, aspect and angle, and these must stay alike, or the box would no longer
 * match the volume the matrix describes.
 */
#include "platform/render/Projector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/ViewMatrix.h"

namespace Platform {

Matrix4x4 Projector::WorldToProjectorClip() const {
    const Matrix4x4 view = WorldToViewMatrix(GetTransform());
    const float n = std::max(nearClipPlane, 0.001f);
    // Keeps the far plane beyond the near one, so the projection never divides by a zero depth
    // range.
    const float f = std::max(farClipPlane, n + 0.001f);
    const float aspect = aspectRatio > 0.0f ? aspectRatio : 1.0f;
    Matrix4x4 proj;
    if (orthographic) {
        const float h = orthographicSize > 0.0f ? orthographicSize : 1.0f;
        proj = Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, n, f);
    } else {
        proj = Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect, n, f);
    }
    return proj * view;
}

Bounds Projector::WorldBounds() const {
    const Transform& t = GetTransform();
    const float n = std::max(nearClipPlane, 0.001f);
    const float f = std::max(farClipPlane, n + 0.001f);
    const float aspect = aspectRatio > 0.0f ? aspectRatio : 1.0f;
    // Half height at the far plane: 90 degrees and f = 2 give 2. The near corners below use it
    // too, so a perspective box is roomier than its frustum.
    const float h = orthographic ? (orthographicSize > 0.0f ? orthographicSize : 1.0f)
                                 : f * std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
    Bounds b(t.Position() + t.Forward() * n, Vector3::Zero());
    for (float z : {n, f})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                b.Encapsulate(t.Position() + t.Rotation() * Vector3(sx * h * aspect, sy * h, z));
    return b;
}

} // namespace Platform
