/*
 * Draws rounded boxes, outlines, shadows and icons by computing the opacity of each texel, and
 * keeps them in the shared UI atlas. Each public function reduces its arguments to a key and
 * returns the cached sprite if there is one; otherwise it allocates an atlas area, fills it and
 * wraps it with Store. Sizes become whole texels before the key is built, so requests that round
 * alike share a sprite. When the atlas has no room the result is an empty sprite that is not
 * cached, so the next call tries again.
 */
#include "platform/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "platform/ui/UiAtlas.h"

namespace Platform::Ui::Sprites {
namespace {

constexpr int IconTexels = 128;
constexpr int IconSamples = 4; // per axis, per texel

using Key = std::tuple<int, int, int, uint32_t, uint32_t>;

// The first number of a key is the kind of shape (0 filled, 1 outline, 2 shadow, 3 icon); a new
// shape needs its own, or it would return another's sprites. The map is never destroyed, so it
// stays usable while other statics are torn down at exit.
std::map<Key, Sprite>& Cache() {
    static auto* cache = new std::map<Key, Sprite>();
    return *cache;
}

// Takes canvas units and limits them to max before scaling to texels.
int ToTexels(float units, float max) { return int(std::lround(std::clamp(units, 0.0f, max) * PixelsPerUnit)); }

float Saturate(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance to a rounded box centred on the origin: negative inside.
float RoundedBoxDistance(float px, float py, float halfW, float halfH, float radius) {
    // Measures from the inner box whose corners are the arc centres. With half sizes of 10 and
    // radius 4, the point (10, 0) gives q = (4, -6) and distance 0, while the corner (10, 10)
    // gives about 1.66, outside the arc.
    const float qx = std::fabs(px) - halfW + radius;
    const float qy = std::fabs(py) - halfH + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    // Clamping the projection to the ends gives strokes round caps. The two ends must differ, or
    // this divides by zero.
    const float t = Saturate(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
    const float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

// Even-odd point in polygon.
bool InPolygon(float px, float py, const float (*pts)[2], int count) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        // An edge counts only if its ends lie on different sides of py. This skips horizontal
        // edges, which would divide by zero, and counts a vertex shared by two edges passing
        // through it once.
        if ((pts[i][1] > py) != (pts[j][1] > py) &&
            px < (pts[j][0] - pts[i][0]) * (py - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
            inside = !inside;
    }
    return inside;
}

// Rect and border are in texels; pixelsPerUnit lets the image turn them back into canvas units.
Sprite Store(const AtlasRect& r, Borders border) {
    Sprite s;
    s.texture = UiAtlas::Shared().GetTexture();
    s.rect = {float(r.x), float(r.y), float(r.width), float(r.height)};
    s.border = border;
    s.pixelsPerUnit = PixelsPerUnit;
    return s;
}

// Coverage of an SDF shape of the given texel size; `distance` takes texel-centre coordinates
// relative to the texture centre.
Sprite BakeDistance(int width, int height, Borders border, const std::function<float(float, float)>& coverage) {
    AtlasRect r;
    if (!UiAtlas::Shared().Allocate(width, height, UiAtlas::Kind::Shape, r)) return {};
    std::vector<uint8_t> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Sampled at texel centres: a width of 4 gives -1.5, -0.5, 0.5 and 1.5. Row 0 is the
            // bottom.
            const float px = float(x) + 0.5f - float(width) * 0.5f;
            const float py = float(y) + 0.5f - float(height) * 0.5f;
            alpha[size_t(y) * size_t(width) + size_t(x)] = uint8_t(std::lround(Saturate(coverage(px, py)) * 255.0f));
        }
    UiAtlas::Shared().WriteCoverage(r, alpha);
    return Store(r, border);
}

// Icon shapes on the unit square (v up); each returns the opacity of a point.
float IconOpacity(Icon icon, float u, float v) {
    const float cx = u - 0.5f, cy = v - 0.5f;
    const float radius = std::sqrt(cx * cx + cy * cy);
    switch (icon) {
    // The other arrows look up the right arrow with mirrored or swapped axes. For the up arrow,
    // the point (0.5, 0.88) becomes (0.88, 0.5), the tip.
    case Icon::ArrowLeft: return IconOpacity(Icon::ArrowRight, 1.0f - u, v);
    case Icon::ArrowUp: return IconOpacity(Icon::ArrowRight, v, u);
    case Icon::ArrowDown: return IconOpacity(Icon::ArrowRight, 1.0f - v, u);
    case Icon::ArrowRight: {
        static const float head[3][2] = {{0.46f, 0.16f}, {0.88f, 0.5f}, {0.46f, 0.84f}};
        // Runs to 0.5, past the head's base at 0.46, so no gap shows between them.
        const bool shaft = u >= 0.12f && u <= 0.5f && std::fabs(cy) <= 0.11f;
        return shaft || InPolygon(u, v, head, 3) ? 1.0f : 0.0f;
    }
    case Icon::Check:
        // Two strokes sharing the point (0.4, 0.27); taking the nearer one joins them with a round
        // corner.
        return std::min(SegmentDistance(u, v, 0.16f, 0.52f, 0.4f, 0.27f), SegmentDistance(u, v, 0.4f, 0.27f, 0.85f, 0.74f)) <= 0.075f
                   ? 1.0f
                   : 0.0f;
    case Icon::Cross:
        return std::min(SegmentDistance(u, v, 0.22f, 0.22f, 0.78f, 0.78f), SegmentDistance(u, v, 0.22f, 0.78f, 0.78f, 0.22f)) <= 0.075f
                   ? 1.0f
                   : 0.0f;
    case Icon::Plus:
        return std::min(SegmentDistance(u, v, 0.18f, 0.5f, 0.82f, 0.5f), SegmentDistance(u, v, 0.5f, 0.18f, 0.5f, 0.82f)) <= 0.085f
                   ? 1.0f
                   : 0.0f;
    case Icon::Coin: {
        if (radius > 0.45f) return 0.0f;
        // Tested before the face below, which would otherwise fill part of the groove.
        if (radius > 0.33f && radius < 0.37f) return 0.0f; // the rim groove
        if (std::fabs(cx) < 0.05f && std::fabs(cy) < 0.17f) return 1.0f; // raised bar
        // The face is slightly transparent so that the bar and rim stand out under a single tint.
        return radius <= 0.33f ? 0.8f : 1.0f;
    }
    case Icon::Star: {
        float pts[10][2];
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart from the top, alternating between tip and notch. The
            // centre is at 0.47 because the top tip reaches 0.93 and the lower ones only about
            // 0.10, which leaves similar margins.
            const float a = Math::Pi * 0.5f + float(i) * Math::Pi / 5.0f;
            const float r = (i % 2 == 0) ? 0.46f : 0.19f;
            pts[i][0] = 0.5f + std::cos(a) * r;
            pts[i][1] = 0.47f + std::sin(a) * r;
        }
        return InPolygon(u, v, pts, 10) ? 1.0f : 0.0f;
    }
    case Icon::Lock: {
        const bool keyhole = (std::hypot(u - 0.5f, v - 0.36f) < 0.065f) || (std::fabs(cx) < 0.028f && v > 0.19f && v < 0.36f);
        const bool body = RoundedBoxDistance(cx, v - 0.32f, 0.3f, 0.22f, 0.06f) <= 0.0f;
        // Decided before the shackle, so that its ring cannot fill the keyhole.
        if (body) return keyhole ? 0.0f : 1.0f;
        const float sr = std::hypot(cx, v - 0.56f);
        // The half ring starts at 0.54, exactly the top of the body (0.32 + 0.22), so the two
        // meet.
        return (v >= 0.54f && sr >= 0.13f && sr <= 0.21f) ? 1.0f : 0.0f;
    }
    case Icon::Gear: {
        if (radius < 0.14f) return 0.0f;
        const float angle = std::atan2(cy, cx);
        // The cosine peaks eight times per turn, one per tooth; the threshold just below zero
        // makes teeth slightly wider than gaps.
        const float outer = std::cos(angle * 8.0f) > -0.1f ? 0.46f : 0.36f;
        return radius <= outer ? 1.0f : 0.0f;
    }
    case Icon::Circle: return radius <= 0.48f ? 1.0f : 0.0f;
    }
    return 0.0f;
}

} // namespace

Sprite RoundedRect(float radius, Color top, Color bottom) {
    const int rp = ToTexels(radius, MaxRadius);
    const Color32 t = Color32::FromColor(top), b = Color32::FromColor(bottom);
    const bool gradient = t != b;
    // Equal colours are left out of the key and the pixels, so all flat boxes of one radius share
    // a sprite and get their colour elsewhere. A gradient never matches the zero pair, since its
    // two colours differ.
    const Key key{0, rp, 0, gradient ? t.ToRGBA() : 0u, gradient ? b.ToRGBA() : 0u};
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;

    // Square corners still get a solid border so that stretching never samples the atlas padding.
    const int border = rp == 0 ? 2 : rp;
    // The corners plus a middle of 4 texels to stretch: radius 12 gives 28. A gradient gets 64
    // middle rows instead, so 88 high, to hold the colour ramp.
    const int w = 2 * border + 4;
    const int h = gradient ? 2 * border + 64 : w;
    const auto coverage = [&](float px, float py) {
        if (rp == 0) return 1.0f;
        // Fades over one texel across the edge: distance -0.5 is opaque, 0 is half and 0.5 is
        // clear.
        return 0.5f - RoundedBoxDistance(px, py, float(w) * 0.5f, float(h) * 0.5f, float(rp));
    };
    Sprite s;
    if (!gradient) {
        s = BakeDistance(w, h, Borders::All(float(border)), coverage);
    } else {
        AtlasRect r;
        if (UiAtlas::Shared().Allocate(w, h, UiAtlas::Kind::Shape, r)) {
            std::vector<Color32> pixels(size_t(w) * size_t(h));
            for (int y = 0; y < h; ++y) {
                const Color row = Color::Lerp(bottom, top, (float(y) + 0.5f) / float(h));
                for (int x = 0; x < w; ++x) {
                    const float px = float(x) + 0.5f - float(w) * 0.5f, py = float(y) + 0.5f - float(h) * 0.5f;
                    // Coverage scales only the alpha, so edge texels keep the row's full colour.
                    pixels[size_t(y) * size_t(w) + size_t(x)] =
                        Color32::FromColor(row.WithAlpha(row.a * Saturate(coverage(px, py))));
                }
            }
            UiAtlas::Shared().WritePixels(r, pixels);
            s = Store(r, Borders::All(float(border)));
        }
    }
    if (s.HasTexture()) Cache()[key] = s;
    return s;
}

Sprite RoundedOutline(float radius, float thickness) {
    const int rp = ToTexels(radius, MaxRadius);
    // At least one texel, so that a very thin outline does not vanish.
    const int tp = std::max(1, ToTexels(thickness, MaxRadius));
    const Key key{1, rp, tp, 0u, 0u};
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    // Covers the larger of arc and stroke, so slicing stretches neither.
    const int border = std::max(rp, tp) + 1;
    const int w = 2 * border + 4;
    const float half = float(w) * 0.5f;
    Sprite s = BakeDistance(w, w, Borders::All(float(border)), [&](float px, float py) {
        const float d = RoundedBoxDistance(px, py, half, half, float(rp));
        // The band is centred half a thickness inside the edge, so the stroke never grows the box.
        // For 2 texels, distance -1 is opaque and both 0 and -2 are half covered.
        return 0.5f - (std::fabs(d + float(tp) * 0.5f) - float(tp) * 0.5f);
    });
    if (s.HasTexture()) Cache()[key] = s;
    return s;
}

Sprite SoftShadow(float radius, float blur) {
    const int rp = ToTexels(radius, MaxRadius);
    // Must not be zero, as the fade below divides by it.
    const int bp = std::max(1, ToTexels(blur, MaxRadius));
    const Key key{2, rp, bp, 0u, 0u};
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    // The fade reaches one blur outside the casting box and one inside it. Radius 4 and blur 6
    // give a border of 16, a width of 36 and a half size of 12, so the fade ends at 18, right at
    // the texture's edge.
    const int border = rp + 2 * bp;
    const int w = 2 * border + 4;
    const float half = float(w) * 0.5f - float(bp); // the casting box, inset by the blur
    Sprite s = BakeDistance(w, w, Borders::All(float(border)), [&](float px, float py) {
        const float d = RoundedBoxDistance(px, py, half, half, float(rp));
        const float t = Saturate((d + float(bp)) / (2.0f * float(bp)));
        // Smoothstep turned over: opaque one blur inside the edge, half at the edge and clear one
        // blur outside.
        return 1.0f - t * t * (3.0f - 2.0f * t);
    });
    if (s.HasTexture()) Cache()[key] = s;
    return s;
}

Sprite IconSprite(Icon icon) {
    const Key key{3, int(icon), 0, 0u, 0u};
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    AtlasRect r;
    if (!UiAtlas::Shared().Allocate(IconTexels, IconTexels, UiAtlas::Kind::Shape, r)) return {};
    std::vector<uint8_t> alpha(size_t(IconTexels) * IconTexels);
    // Spacing of the samples on the unit square, 1/512; the added 0.5 below puts each in the
    // middle of its cell.
    constexpr float step = 1.0f / float(IconTexels * IconSamples);
    for (int y = 0; y < IconTexels; ++y)
        for (int x = 0; x < IconTexels; ++x) {
            float sum = 0.0f;
            for (int sy = 0; sy < IconSamples; ++sy)
                for (int sx = 0; sx < IconSamples; ++sx)
                    sum += IconOpacity(icon, (float(x * IconSamples + sx) + 0.5f) * step, (float(y * IconSamples + sy) + 0.5f) * step);
            // IconOpacity has hard edges, so this average of 16 samples is what smooths them: 8
            // hits give 128.
            alpha[size_t(y) * IconTexels + size_t(x)] = uint8_t(std::lround(sum / float(IconSamples * IconSamples) * 255.0f));
        }
    UiAtlas::Shared().WriteCoverage(r, alpha);
    // No borders, as an icon is scaled whole rather than sliced.
    Sprite s = Store(r, {});
    Cache()[key] = s;
    return s;
}

} // namespace Platform::Ui::Sprites
