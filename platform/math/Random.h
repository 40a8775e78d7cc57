#pragma once
// Seedable pseudo-random source (xoshiro128**, state filled by splitmix64). Not for cryptography.
// One instance is not thread-safe; give each thread or system its own when order must be reproducible.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace Platform {

class Random {
public:
    explicit Random(std::uint64_t seed);

    // Restarts the sequence; the same seed always gives the same draws on every platform.
    void Seed(std::uint64_t seed);

    // Uniform over all 32-bit values.
    std::uint32_t NextUInt();
    // Uniform integer with both ends included; min > max are swapped. Unbiased.
    int Range(int min, int max);
    // Uniform float between the two, both ends included (either order).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included (2^24 evenly spaced values).
    float Value();

    // Uniform inside (or on) the unit ball / disc, and uniform on the unit sphere surface.
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Vector2 InsideUnitCircle();

    // Process-wide source for draws that need not be reproducible; seeded from the clock at first use.
    // Main thread only. Tests may Seed() it.
    static Random& Shared();

private:
    std::uint32_t state_[4];
};

} // namespace Platform
