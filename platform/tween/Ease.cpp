/*
 * Turns a linear progress t into an eased one. EaseValue settles both ends itself and hands Curve
 * only values strictly between 0 and 1; Curve picks one closed formula per enum value, and the
 * bounce family shares a single helper. The name table is indexed by the enum's numeric value and
 * serves lookups in both directions. No state is kept, so a result depends on the arguments alone.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

namespace Platform {
namespace {
constexpr float Pi = 3.14159265358979323846f;
constexpr float Back = 1.70158f;          // about 10 % overshoot
constexpr float BackInOut = Back * 1.525f;
// Multiplies 10t, so one swing spans 3 units of that, or 0.3 of the run; the in-out factor
// multiplies 20t and swings every 0.225.
constexpr float ElasticPeriod = 2.0f * Pi / 3.0f;
constexpr float ElasticInOutPeriod = 2.0f * Pi / 4.5f;

// Four parabolas that meet at 1. As n is d squared, the first reaches 1 at t = 1/d; the next is
// centred on 1.5/d, dips to 0.75 and is back at 1 at 2/d, since n * (0.5/d)^2 = 0.25. Changing one
// constant alone opens a jump between pieces.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine: return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The second half mirrors the first through (0.5, 0.5): t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
    // Would give about 0.001 rather than 0 at t = 0; the exact ends come from EaseValue.
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InBack: return (Back + 1.0f) * t * t * t - Back * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (Back + 1.0f) * u * u * u + Back * u * u;
    }
    case Ease::InOutBack: {
        const float u = 2.0f * t;
        return t < 0.5f ? u * u * ((BackInOut + 1.0f) * u - BackInOut) * 0.5f
                        : ((u - 2.0f) * (u - 2.0f) * ((BackInOut + 1.0f) * (u - 2.0f) + BackInOut) + 2.0f) * 0.5f;
    }
    case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ElasticPeriod);
    case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * ElasticPeriod) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * ElasticInOutPeriod)) * 0.5f
                        : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * ElasticInOutPeriod) * 0.5f + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value outside the enum, which runs as linear, matching EaseName's
    // fallback.
    return t;
}

constexpr std::array<std::string_view, 25> Names = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",   "InOutQuad",
    "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart", "InOutQuart", "InExpo",
    "OutExpo",   "InOutExpo", "InBack",     "OutBack",      "InOutBack", "InElastic", "OutElastic",
    "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
};
// Checks the count only; the order of the names must be kept in step with the enum by hand.
static_assert(Names.size() == size_t(Ease::InOutBounce) + 1);
} // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
    const size_t i = size_t(ease);
    return i < Names.size() ? Names[i] : "Linear";
}

bool TryParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) {
            out = Ease(i);
            return true;
        }
    return false;
}

} // namespace Platform
