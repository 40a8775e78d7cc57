#pragma once
// Small value types shared by the UI: rectangles, borders, 2D affine transforms and the enums that
// designers set on images and labels. Canvas units are pixels of the reference resolution; screen
// units are real pixels, origin bottom-left, y up (the space of pointer and touch positions).
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform::Ui {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f; // x, y: the bottom-left corner

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    // Half-open on the far edges so two rects that share an edge never both contain a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Slice borders of a sprite, in texture pixels.
struct Borders {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    constexpr bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    static constexpr Borders All(float v) { return {v, v, v, v}; }
    friend constexpr bool operator==(const Borders&, const Borders&) = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty. Maps a rect's local space to screen pixels.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }

    friend constexpr Affine2D operator*(const Affine2D& m, const Affine2D& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    // False for a collapsed transform (a zero scale): no point maps back.
    bool Inverse(Affine2D& out) const {
        const float det = a * d - b * c;
        if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
        const float inv = 1.0f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Translation, then the rotation flattened onto the screen plane (exact for rotations about z),
    // then the scale.
    static Affine2D FromTRS(Vector2 t, const Quaternion& q, Vector3 s) {
        if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return {s.x, 0, 0, s.y, t.x, t.y};
        const Vector3 ax = q * Vector3(s.x, 0.0f, 0.0f);
        const Vector3 ay = q * Vector3(0.0f, s.y, 0.0f);
        return {ax.x, ax.y, ay.x, ay.y, t.x, t.y};
    }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills grow from Left or Right, vertical ones from Bottom or Top; radial fills start at
// the given edge's middle (Top is twelve o'clock).
enum class FillOrigin { Left, Right, Bottom, Top };

enum class FontFace { Regular, Bold };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
// Overflow draws every line even outside the box; Truncate drops what does not fit (and reports it);
// Ellipsis does the same and ends the last shown line with "…".
enum class TextOverflow { Overflow, Truncate, Ellipsis };

} // namespace Platform::Ui
