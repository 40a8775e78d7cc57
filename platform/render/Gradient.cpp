/*
 * Sorts colour keys by time once at construction, so that Evaluate can walk them in order and
 * blend the two around t.
 */
#include "platform/render/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Gradient::Gradient(std::vector<GradientKey> keys) : keys_(std::move(keys)) {
    for (GradientKey& k : keys_) k.time = std::isfinite(k.time) ? Math::Clamp01(k.time) : 0.0f;
    // Keys with equal times keep their given order, which makes a hard step: the first colour
    // shows at that time, the last just after it.
    std::stable_sort(keys_.begin(), keys_.end(), [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    // The negated test also sends NaN to the first colour.
    if (!(t > keys_.front().time)) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const GradientKey& b = keys_[i];
        if (t <= b.time) {
            const GradientKey& a = keys_[i - 1];
            const float span = b.time - a.time;
            return span > 0.0f ? Color::LerpUnclamped(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys_.back().color;
}

} // namespace Platform
