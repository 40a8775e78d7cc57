#pragma once
// Private to platform/traffic: what the driving, the knocks and the placing of cars share: cars and
// obstacles as rectangles on the ground (XZ), and the safe-speed rule.
#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform::TrafficDetail {

struct Footprint {
    float cx, cz;        // centre
    float fx, fz;        // unit forward
    float halfLength, halfWidth;
};

inline Footprint FootprintOf(Vector3 position, Vector3 forward, float halfLength, float halfWidth) {
    Vector3 f(forward.x, 0.0f, forward.z);
    f = f.SqrMagnitude() > 1e-8f ? f.Normalized() : Vector3::Forward();
    return {position.x, position.z, f.x, f.z, halfLength, halfWidth};
}

inline Footprint FootprintOf(Vector3 position, Quaternion rotation, float halfLength, float halfWidth) {
    return FootprintOf(position, rotation * Vector3::Forward(), halfLength, halfWidth);
}

// How far apart two rectangles are along the separating axis that parts them most (m); zero or
// less when they overlap. Never more than the true distance between them.
inline float Gap(const Footprint& a, const Footprint& b) {
    const float dx = b.cx - a.cx, dz = b.cz - a.cz;
    const float axes[4][2] = {{a.fx, a.fz}, {-a.fz, a.fx}, {b.fx, b.fz}, {-b.fz, b.fx}};
    float gap = -Math::Infinity;
    for (const auto& axis : axes) {
        auto radius = [&](const Footprint& r) {
            const float along = std::fabs(r.fx * axis[0] + r.fz * axis[1]);
            const float across = std::fabs(-r.fz * axis[0] + r.fx * axis[1]);
            return r.halfLength * along + r.halfWidth * across;
        };
        gap = std::max(gap, std::fabs(dx * axis[0] + dz * axis[1]) - radius(a) - radius(b));
    }
    return gap;
}

inline bool Overlap(const Footprint& a, const Footprint& b) { return Gap(a, b) <= 0.0f; }

// Gipps' safe speed: the fastest speed from which the car still stops `free` metres ahead after a
// reaction of `reaction` seconds, when what is there (moving at `aheadSpeed`) brakes just as hard.
// Behind a car at a steady speed v it settles at a free gap of v × reaction.
inline float SafeSpeed(float free, float aheadSpeed, float reaction, float braking) {
    const float br = braking * reaction;
    const float root = br * br + aheadSpeed * aheadSpeed + 2.0f * braking * std::max(0.0f, free);
    return std::max(0.0f, -br + std::sqrt(root));
}

} // namespace Platform::TrafficDetail
