/*
 * Treats four floats as one value in which w counts like the other components, in arithmetic as
 * well as in lengths, dot products and comparisons. Nothing here divides by w or resets it, so a
 * caller mixing points and directions must keep track of w. Equality is tolerant, with
 * ExactlyEquals for the strict test, and the length-based helpers share SqrMagnitude or Dot.
 */
#pragma once
// 4D vector: homogeneous points (w = 1) and directions (w = 0), and shader parameters.
#include "platform/math/MathUtil.h"
#include "platform/math/Vector3.h"

namespace Platform {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w = 0 makes a direction, w = 1 a point.
    explicit constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w (no perspective divide).
    explicit constexpr operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // 0..2 are x..z, anything else is w.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // w is added too: a point plus a direction keeps w = 1, while the sum of two points has w = 2.
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    // Subtracting two points with w = 1 leaves w = 0, a direction.
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
    friend constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    // Dividing by the vector's own w is the perspective divide: (2, 4, 6, 2) / 2 gives (1, 2, 3,
    // 1). A zero s is not checked for.
    friend constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
    constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    // Tolerant: equal when less than 1e-5 apart (squared distance below 1e-10).
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < 1e-10f; }
    friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
    constexpr bool ExactlyEquals(Vector4 o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    // Includes w, so the point (1, 2, 2, 1) gives 10, not the 9 of its xyz part.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero when shorter than 1e-5.
    Vector4 Normalized() const {
        const float m = Magnitude();
        // Scales all four components: (0, 3, 0, 4) becomes (0, 0.6, 0, 0.8), which changes w as
        // well.
        return m > 1e-5f ? *this / m : Zero();
    }
    void Normalize() { *this = Normalized(); }

    // When b has w = 1, a.w acts as a constant offset: (0, 1, 0, -2) with (5, 3, 0, 1) gives 3 - 2
    // = 1.
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    // Blending two vectors of equal w keeps that w, so points stay points. t is not limited and
    // may extrapolate.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        // If either side of a comparison is NaN, it is false and b's component is taken.
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }

    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistance) {
        const Vector4 delta = target - current;
        const float sqr = delta.SqrMagnitude();
        // The squared comparison ignores the sign of maxDistance, hence the separate test; a zero
        // delta must return before the division below.
        if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
        return current + delta * (maxDistance / std::sqrt(sqr));
    }

    // Zero when onNormal is (nearly) zero.
    static constexpr Vector4 Project(Vector4 v, Vector4 onNormal) {
        const float sqr = Dot(onNormal, onNormal);
        if (sqr < 1e-30f) return Zero();
        // Dividing by the squared length lets onNormal have other lengths than 1: (2, 3, 0, 0)
        // onto (2, 0, 0, 0) is 4 / 4 times onNormal, giving (2, 0, 0, 0).
        return onNormal * (Dot(v, onNormal) / sqr);
    }
};

} // namespace Platform
