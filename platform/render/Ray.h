#pragma once
// A half-line from an origin along a unit direction (world units). Cameras make them from screen
// points; a ray cast takes one.
#include "platform/math/Vector3.h"

namespace Platform {

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Platform
