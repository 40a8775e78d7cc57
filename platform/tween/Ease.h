#pragma once
// Easing curves: the standard in/out families over t in 0..1. Every curve gives exactly 0 at t <= 0 and
// exactly 1 at t >= 1; Back and Elastic overshoot in between.
#include <cstdint>
#include <string_view>

namespace Platform {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);
// Case-sensitive ("OutQuad"); false and `out` unchanged for an unknown name.
bool TryParseEase(std::string_view name, Ease& out);

} // namespace Platform
