#pragma once
// Colour (with alpha) along 0..1: keys at times, linear between them, held flat past the ends.
#include <vector>

#include "platform/math/Color.h"

namespace Platform {

struct GradientKey {
    float time = 0.0f; // 0..1
    Color color;
};

class Gradient {
public:
    Gradient() = default;
    // Keys need not be sorted; times are clamped to 0..1.
    explicit Gradient(std::vector<GradientKey> keys);
    static Gradient Constant(Color c) { return Gradient({{0.0f, c}}); }
    static Gradient Between(Color from, Color to) { return Gradient({{0.0f, from}, {1.0f, to}}); }

    // White without keys.
    Color Evaluate(float t) const;
    const std::vector<GradientKey>& Keys() const { return keys_; }

private:
    std::vector<GradientKey> keys_;
};

} // namespace Platform
