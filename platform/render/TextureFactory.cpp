/*
 * Clamps the arguments into range, works out each pixel in a double loop and applies the result.
 * The disc and the rounded rectangle are plain white with their shape in the alpha; the checker
 * and the speckle are tiles, so they also switch on repeat and mipmaps.
 */
#include "platform/render/TextureFactory.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Random.h"

namespace Platform::TextureFactory {
namespace {

int ClampSize(int size) { return std::clamp(size, 2, 1024); }

// Clamped before scaling because the cast would wrap: 1.2 would become 306 and end up as 50.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

std::shared_ptr<Texture> SoftDisc(int size) {
    size = ClampSize(size);
    auto t = std::make_shared<Texture>(size, size);
    const float c = 0.5f * float(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres, which keeps the disc symmetric: at size 4 the columns
            // lie at -0.75, -0.25, 0.25 and 0.75.
            const float dx = (float(x) + 0.5f - c) / c, dy = (float(y) + 0.5f - c) / c;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // The smoothstep curve is level at both ends, so neither the centre nor the rim shows
            // a crease.
            t->SetPixel(x, y, Color32(255, 255, 255, ToByte(a * a * (3.0f - 2.0f * a))));
        }
    }
    t->Apply();
    return t;
}

std::shared_ptr<Texture> Checker(int size, int cells, Color32 a, Color32 b) {
    size = ClampSize(size);
    cells = std::clamp(cells, 1, size);
    auto t = std::make_shared<Texture>(size, size);
    // Integer division spreads the remainder: size 10 with 3 cells gives widths 4, 3 and 3. An odd
    // cell count puts two like cells side by side where the texture repeats.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x * cells / size) + (y * cells / size)) % 2 ? b : a);
    t->wrap = TextureWrap::Repeat;
    t->mipmaps = true;
    t->Apply();
    return t;
}

std::shared_ptr<Texture> RoundedRect(int size, int radius) {
    size = ClampSize(size);
    // At most half the size, or the lower bound of the corner clamp below would pass the upper
    // one.
    radius = std::clamp(radius, 1, size / 2);
    auto t = std::make_shared<Texture>(size, size);
    const float r = float(radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded shape, from the nearest corner centre.
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float cx = std::clamp(px, r, float(size) - r), cy = std::clamp(py, r, float(size) - r);
            const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r;
            // Alpha fades over one pixel: 1 at d = -0.5, half on the outline, 0 at d = 0.5. Along
            // the straight sides the outermost pixel centres have d = -0.5, so they stay opaque.
            t->SetPixel(x, y, Color32(255, 255, 255, ToByte(0.5f - d)));
        }
    }
    t->Apply();
    return t;
}

std::shared_ptr<Texture> Speckle(int size, Color32 base, int variation, uint64_t seed) {
    size = ClampSize(size);
    variation = std::clamp(variation, 0, 127);
    auto t = std::make_shared<Texture>(size, size);
    Random random(seed);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // One offset for all three channels lightens or darkens without adding a tint. The
            // draws follow the loop order, so changing it changes the texture a seed gives.
            const int d = random.Range(-variation, variation);
            auto shift = [d](uint8_t c) { return uint8_t(std::clamp(int(c) + d, 0, 255)); };
            t->SetPixel(x, y, Color32(shift(base.r), shift(base.g), shift(base.b), base.a));
        }
    }
    t->wrap = TextureWrap::Repeat;
    t->mipmaps = true;
    t->Apply();
    return t;
}

} // namespace Platform::TextureFactory
