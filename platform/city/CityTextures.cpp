#include "platform/city/CityTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/math/Random.h"

namespace Platform::CityTextures {
namespace {

Color32 Shade(Color32 c, int delta) {
    // The sum is made as an int, so 250 + 40 is clamped to 255 instead of wrapping round in a
    // byte. Alpha is left alone.
    auto ch = [&](int v) { return std::uint8_t(std::clamp(v + delta, 0, 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

std::shared_ptr<Texture> Finish(std::shared_ptr<Texture> t) {
    t->wrap = TextureWrap::Repeat;
    t->mipmaps = true;
    t->filter = TextureFilter::Bilinear;
    t->Apply();
    return t;
}

} // namespace

std::shared_ptr<Texture> RoadAtlas() {
    constexpr int W = 256, H = 32;
    auto t = std::make_shared<Texture>(W, H);
    Random rng(0x0A5F);
    const Color32 asphalt(92, 95, 102), paint(236, 236, 230);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // The asphalt shade is drawn even where paint replaces it.
            Color32 c = Shade(asphalt, rng.Range(-7, 7));
            if (x < 128) {
                // Edge lines just inside the kerbs; the centre line dashed, half the period painted.
                const bool edge = x == 4 || x == 5 || x == 122 || x == 123;
                // Rows 0..15 are painted and 16..31 bare; repeating the texture along the road
                // turns this into dashes.
                const bool centre = (x == 63 || x == 64) && y < H / 2;
                if (edge || centre) c = Shade(paint, rng.Range(-6, 0));
            } else if (x < 192) {
                // Eight bars of 5 px with 3 px gaps, plain asphalt at both ends of the strip.
                const int local = x - 128;
                // Local 2..6 is painted, 7..9 bare, 10..14 painted again. The test ignores y, so
                // the bars run lengthwise along the road.
                if (local >= 2 && local < 62 && (local - 2) % 8 < 5) c = Shade(paint, rng.Range(-8, 0));
            }
            t->SetPixel(x, y, c);
        }
    }
    return Finish(t);
}

std::shared_ptr<Texture> Paving() {
    constexpr int N = 64, Tile = 16;
    auto t = std::make_shared<Texture>(N, N);
    Random rng(0x9A71);
    const Color32 stone(214, 210, 202), joint(172, 168, 162);
    // Slab shades from a formula the city's shader repeats (PavingCell in GlShaders.cpp).
    int tileShade[4][4];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tileShade[y][x] = (x * 7 + y * 13 + x * y * 11) % 16 - 8;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const bool isJoint = x % Tile == 0 || y % Tile == 0;
            t->SetPixel(x, y, isJoint ? joint : Shade(stone, tileShade[y / Tile][x / Tile] + rng.Range(-4, 4)));
        }
    return Finish(t);
}

std::shared_ptr<Texture> Grass() {
    constexpr int N = 64;
    auto t = std::make_shared<Texture>(N, N);
    Random rng(0x6A55);
    const Color32 lawn(124, 184, 88);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // One offset moves the three channels together, blue by half, so the grass varies in
            // brightness more than in hue.
            const int d = rng.Range(-14, 14);
            t->SetPixel(x, y, Color32(std::uint8_t(std::clamp(lawn.r + d, 0, 255)), std::uint8_t(std::clamp(lawn.g + d, 0, 255)),
                                      std::uint8_t(std::clamp(lawn.b + d / 2, 0, 255))));
        }
    return Finish(t);
}

std::shared_ptr<Texture> Window() {
    constexpr int N = 32;
    // The surround stays white so that the vertex colour sets the wall's tone.
    auto t = std::make_shared<Texture>(N, N, Color32(255, 255, 255));
    // Glass from x 8..23 and y 7..26 (bottom up), a light frame round it and a sill below.
    for (int y = 6; y <= 27; ++y)
        for (int x = 7; x <= 24; ++x) t->SetPixel(x, y, Color32(226, 226, 228));
    for (int x = 6; x <= 25; ++x) t->SetPixel(x, 5, Color32(200, 200, 204));
    for (int y = 7; y <= 26; ++y) {
        for (int x = 8; x <= 23; ++x) {
            // Runs from 0 at the lowest glass row, y = 7, to 1 at y = 26, which takes the glass
            // from (62, 92, 132) to (112, 148, 192), within a byte without clamping.
            const float up = float(y - 7) / 19.0f;
            // Sky reflected in the upper panes, a diagonal glint across them.
            const bool glint = std::abs((x - 8) - (y - 7) + 4) <= 1 && y > 14;
            Color32 glass(std::uint8_t(62 + 50 * up), std::uint8_t(92 + 56 * up), std::uint8_t(132 + 60 * up));
            if (glint) glass = Shade(glass, 40);
            // Set after the glint, so the bar stays unbroken where the two cross.
            if (x == 15 || x == 16) glass = Color32(214, 214, 218);  // mullion
            t->SetPixel(x, y, glass);
        }
    }
    return Finish(t);
}

} // namespace Platform::CityTextures
