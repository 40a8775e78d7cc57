#pragma once
// World to a viewer's own axes from its transform's position and rotation (scale ignored): the view
// matrix of cameras and projectors.
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"

namespace Platform {

inline Matrix4x4 WorldToViewMatrix(const Transform& t) {
    const Quaternion inv = t.Rotation().Inverse();
    Matrix4x4 view = Matrix4x4::Rotate(inv);
    const Vector3 p = inv * t.Position();
    view.m[12] = -p.x;
    view.m[13] = -p.y;
    view.m[14] = -p.z;
    return view;
}

} // namespace Platform
