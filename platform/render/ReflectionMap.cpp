/*
 * Paints a small latitude-longitude picture of the surroundings on the CPU. Bake turns each
 * texel's centre into a direction with FromUv, asks Sample for the colour there, blurs the result
 * twice and writes it to the texture. Sample takes its colours from the room when one is given and
 * from the sky settings otherwise. ToUv and FromUv must stay exact inverses, or reflections would
 * appear in the wrong direction.
 */
#include "platform/render/ReflectionMap.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/render/Texture.h"

namespace Platform {

const ReflectionRoom* ReflectionRoom::Current(const Runtime& runtime) {
    for (const ReflectionRoom* r : Enabled(runtime)) return r;
    return nullptr;
}

namespace ReflectionMap {
namespace {

Color Mix(Color a, Color b, float t) { return Color(Math::Lerp(a.r, b.r, t), Math::Lerp(a.g, b.g, t), Math::Lerp(a.b, b.b, t)); }

// One pass of a 3-tap blur each way, wrapping round and clamped at the poles.
void Blur(std::vector<Color>& pixels) {
    // Written to a second buffer because later pixels still need their neighbours' unblurred
    // values.
    std::vector<Color> out(pixels.size());
    auto at = [&](int x, int y) -> const Color& {
        // Column -1 reads column 63 and column 64 reads column 0, so no seam shows; row -1 repeats
        // row 0.
        return pixels[size_t(std::clamp(y, 0, Height - 1) * Width + (x + Width) % Width)];
    };
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            Color sum(0, 0, 0, 0);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Color& c = at(x + dx, y + dy);
                    sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, 1.0f);
                }
            out[size_t(y * Width + x)] = Color(sum.r / 9.0f, sum.g / 9.0f, sum.b / 9.0f, 1.0f);
        }
    pixels.swap(out);
}

} // namespace

Vector2 ToUv(Vector3 d) {
    d = d.Normalized();
    // The clamp stops rounding just past 1 from making acos return NaN. +Z gives (0.75, 0.5).
    return {std::atan2(d.z, d.x) / (2.0f * Math::Pi) + 0.5f, std::acos(std::clamp(d.y, -1.0f, 1.0f)) / Math::Pi};
}

Vector3 FromUv(Vector2 uv) {
    const float phi = (uv.x - 0.5f) * 2.0f * Math::Pi, theta = uv.y * Math::Pi;
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

Color Sample(Vector3 d, const EnvironmentSettings& sky, const ReflectionRoom* room) {
    d = d.Normalized();
    Color c;
    if (room) {
        // The floor colour is reached in full at d.y = -1/3.
        c = d.y >= 0.0f ? Mix(room->walls, room->ceiling, std::pow(d.y, 0.7f)) : Mix(room->walls, room->floor, std::min(1.0f, -d.y * 3.0f));
        for (const ReflectionPanel& p : room->panels) {
            const float cosSize = std::cos(p.size);
            // t is 0 at the panel's rim and 1 at its middle; the lower bound avoids dividing by
            // zero for a panel of size 0.
            const float t = (Vector3::Dot(d, p.direction.Normalized()) - cosSize) / std::max(1.0f - cosSize, 1e-4f);
            if (t > 0.0f) {
                const float k = std::min(1.0f, t * 3.0f);
                c = Color(c.r + p.color.r * k, c.g + p.color.g * k, c.b + p.color.b * k);
            }
        }
    } else {
        c = d.y >= 0.0f ? Mix(sky.skyHorizon, sky.skyZenith, std::pow(d.y, 0.55f))
                        : Mix(sky.skyHorizon, sky.skyGround, std::min(1.0f, -d.y * 5.0f));
        // The road and ground below read darker than the haze the sky dome shows there.
        if (d.y < -0.05f) c = Mix(c, sky.ambientGround, std::min(1.0f, -d.y * 2.0f));
        // Without the zero floor, the even power below would also light the side opposite the sun.
        const float s = std::max(0.0f, Vector3::Dot(d, (-sky.sunDirection).Normalized()));
        const float glow = sky.sunDiscSize > 0.0f ? std::pow(s, 48.0f) * 1.5f : 0.0f;
        c = Color(c.r + sky.sunColor.r * glow, c.g + sky.sunColor.g * glow, c.b + sky.sunColor.b * glow);
    }
    return Color(std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1.0f);
}

void Bake(Texture& map, const EnvironmentSettings& sky, const ReflectionRoom* room) {
    std::vector<Color> pixels(size_t(Width * Height));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            pixels[size_t(y * Width + x)] =
                Sample(FromUv({(float(x) + 0.5f) / float(Width), (float(y) + 0.5f) / float(Height)}), sky, room);
    // Prefiltered for a glossy coat, not a mirror.
    Blur(pixels);
    // The second pass widens the reach to two texels each way, about 11 degrees.
    Blur(pixels);
    if (map.Width() != Width || map.Height() != Height) map.Resize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) map.SetPixel(x, y, Color32::FromColor(pixels[size_t(y * Width + x)]));
    map.Apply();
}

} // namespace ReflectionMap
} // namespace Platform
