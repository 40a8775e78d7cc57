/*
 * Holds a pair of floats that the functions take and return by value, with arithmetic, comparison,
 * interpolation and angle helpers. The length tests work on SqrMagnitude and take a square root
 * only when a real length is needed. == and != are tolerant, so code that needs a bit-for-bit
 * answer must call ExactlyEquals. Dividing by a scalar has no zero check, while Normalized,
 * MoveTowards and ClampMagnitude handle a zero vector before they divide.
 */
#pragma once
// 2D vector: screen and UI positions, or a ground-plane direction. Y is up.
#include "platform/math/MathUtil.h"

namespace Platform {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // 0 is x, anything else is y.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    // Returns a reference, so v[1] = 3.0f writes y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    // Tolerant: equal when less than 1e-5 apart (squared distance below 1e-10).
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
    // The tolerance makes equality non-transitive: with x at 0, 0.8e-5 and 1.6e-5, neighbours
    // compare equal but the two ends do not. A NaN component makes a vector unequal even to
    // itself.
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
    constexpr bool ExactlyEquals(Vector2 o) const { return x == o.x && y == o.y; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero when shorter than 1e-5.
    Vector2 Normalized() const {
        const float m = Magnitude();
        // (3, 4) has length 5 and gives (0.6, 0.8). A NaN length fails the comparison and so also
        // gives zero.
        return m > 1e-5f ? *this / m : Zero();
    }
    void Normalize() { *this = Normalized(); }
    // Turned 90 degrees counter-clockwise.
    constexpr Vector2 Perpendicular() const { return {-y, x}; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }

    // Steps from (0, 0) towards (3, 4) with maxDistance 2 scale delta by 2 / 5, giving (1.2, 1.6).
    // A negative maxDistance moves away from the target.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
        const Vector2 delta = target - current;
        const float sqr = delta.SqrMagnitude();
        // Returning target itself makes arrival exact, and the zero test prevents a division by
        // zero. The sign test is needed because squaring would make -5 look like a reach of 5.
        if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
        return current + delta * (maxDistance / std::sqrt(sqr));
    }

    // Unsigned angle in degrees, 0..180; 0 if either vector is zero.
    static float Angle(Vector2 from, Vector2 to) {
        // Both atan2 arguments scale with the two lengths, so neither input needs normalising: (1,
        // 0) and (0, 2) give atan2(2, 0), or 90.
        return std::atan2(std::fabs(from.x * to.y - from.y * to.x), Dot(from, to)) * Math::Rad2Deg;
    }

    // Signed angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // Keeping the sign of the cross term gives the direction: (1, 0) to (0, -1) is -90.
        return std::atan2(from.x * to.y - from.y * to.x, Dot(from, to)) * Math::Rad2Deg;
    }

    // Mirror of direction about the line whose unit normal is given.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        // (1, -1) against normal (0, 1) has dot -1, so (0, 2) is added and the result is (1, 1).
        return direction - normal * (2.0f * Dot(normal, direction));
    }

    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sqr = v.SqrMagnitude();
        // A zero vector leaves here, so the division below never sees a zero length. (6, 8) with
        // limit 5 goes on and is scaled by 5 / 10 to (3, 4).
        if (sqr <= maxLength * maxLength) return v;
        return v * (maxLength / std::sqrt(sqr));
    }
};

} // namespace Platform
