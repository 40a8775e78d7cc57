/*
 * Converts colours between RGB and HSV, between linear and sRGB, and from float to 8-bit channels.
 */
#include "platform/math/Color.h"

#include <cmath>

namespace Platform {

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = rgb.MaxColorComponent();
    const float min = std::fmin(rgb.r, std::fmin(rgb.g, rgb.b));
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; leaving here also avoids dividing by zero.
    if (!(delta > 0.0f)) {
        h = 0.0f;
        return;
    }
    // Hue in sixths of the circle, measured from the dominant channel's primary.
    float sixths;
    if (max == rgb.r) {
        sixths = (rgb.g - rgb.b) / delta;
        // For (1, 0, 0.5) red dominates: −0.5 sixths wraps to 5.5, a hue of about 0.917.
        if (sixths < 0.0f) sixths += 6.0f;
    } else if (max == rgb.g) {
        sixths = (rgb.b - rgb.r) / delta + 2.0f;
    } else {
        sixths = (rgb.r - rgb.g) / delta + 4.0f;
    }
    h = sixths / 6.0f;
    // A tiny negative value plus 6 can round to 6, so hue 1 is folded back to 0.
    if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v};
    if (!std::isfinite(h)) h = 0.0f; // keeps the sector cast below defined
    h -= std::floor(h);
    const float scaled = h * 6.0f;
    const float sector = std::floor(scaled);
    const float f = scaled - sector;
    // p, q and t are the lowest, falling and rising channel. Hue 0.5 at full s and v is sector 3
    // with f 0, giving (0, 1, 1), cyan.
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // A tiny negative h wraps to exactly 1, so scaled can be 6: that is sector 0 again.
    switch (static_cast<int>(sector) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

namespace {

// The curve is a straight line near black, which also keeps negative values away from pow.
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

std::uint8_t ToByte(float c) {
    if (!(c > 0.0f)) return 0; // NaN too
    // Capped at 1 before scaling so the result fits a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::fmin(c, 1.0f) * 255.0f));
}

} // namespace

Color Color::ToLinear() const { return {SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b), a}; }

Color Color::ToGamma() const { return {LinearToSrgb(r), LinearToSrgb(g), LinearToSrgb(b), a}; }

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

} // namespace Platform
