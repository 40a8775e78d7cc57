#include "platform/audio/LoopLayers.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
constexpr float QuarterTurn = 1.5707963267948966f;

// Where x lies between lo and hi as 0..1, on a log scale when asked (speeds), linearly otherwise (loads).
float Between(float x, float lo, float hi, bool logarithmic) {
    if (hi <= lo) return 0.0f;
    const float t = logarithmic ? std::log(x / lo) / std::log(hi / lo) : (x - lo) / (hi - lo);
    return std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void LoopLayers::Mix(float speed, float load, std::span<float> gains, std::span<float> pitches) const {
    const size_t n = std::min({layers.size(), gains.size(), pitches.size()});
    speed = std::isfinite(speed) && speed > 1e-3f ? speed : 1e-3f;
    load = std::isfinite(load) ? std::clamp(load, 0.0f, 1.0f) : 0.0f;
    float below = 0.0f, above = 0.0f; // the speeds made nearest under and over `speed`
    for (size_t i = 0; i < n; ++i) {
        const float s = layers[i].speed;
        pitches[i] = s > 0.0f ? speed / s : 1.0f;
        gains[i] = 0.0f;
        if (s <= 0.0f) continue;
        if (s <= speed && s > below) below = s;
        if (s >= speed && (above == 0.0f || s < above)) above = s;
    }
    if (below == 0.0f) below = above; // under the lowest or over the highest: that one alone
    if (above == 0.0f) above = below;
    if (below == 0.0f) return;
    const float t = Between(speed, below, above, true);
    const float speedWeight[2] = {std::cos(t * QuarterTurn), above == below ? 0.0f : std::sin(t * QuarterTurn)};
    const float speeds[2] = {below, above};
    for (int k = 0; k < 2; ++k) {
        if (speedWeight[k] <= 0.0f) continue;
        // At this speed, the nearest loads under and over `load`.
        float lo = -1.0f, hi = 2.0f;
        for (size_t i = 0; i < n; ++i) {
            if (layers[i].speed != speeds[k]) continue;
            const float l = layers[i].load;
            if (l <= load && l > lo) lo = l;
            if (l >= load && l < hi) hi = l;
        }
        if (lo < -0.5f) lo = hi;
        if (hi > 1.5f) hi = lo;
        const float u = Between(load, lo, hi, false);
        for (size_t i = 0; i < n; ++i) {
            if (layers[i].speed != speeds[k]) continue;
            const float l = layers[i].load;
            float w = 0.0f;
            if (l == lo) w = std::cos(u * QuarterTurn);
            if (l == hi && hi != lo) w = std::sin(u * QuarterTurn);
            gains[i] += speedWeight[k] * w;
        }
    }
}

} // namespace Platform
