#pragma once
// Unit quaternion rotation. Angles are degrees; positive angles turn by the standard formula, so in our
// left-handed axes AngleAxis(+90, Up) turns Forward into Right (clockwise seen from above).
#include "platform/math/Vector3.h"

namespace Platform {

struct Quaternion {
    // Default-constructed is the identity, not the all-zero quaternion.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Pitch x, yaw y, roll z, applied roll first, then pitch, then yaw:
    // Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Inverse of Euler with every angle in [0, 360). Pitch comes out in [0, 90] or [270, 360); at
    // straight up or down (gimbal lock) roll is 0 and yaw carries the whole turn.
    Vector3 EulerAngles() const;

    // Identity when axis is (nearly) zero; axis need not be unit length.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Angle in [0, 360]; axis is unit, Right for the identity.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    // Rotation taking Forward to `forward` and Up as close as possible to `up`. A zero forward gives
    // the identity; an up parallel to forward is replaced by the shortest turn from Forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest rotation taking direction `from` to direction `to`; identity if either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // From the three columns of an orthonormal rotation matrix.
    static Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Inverse rotation; the identity for a zero quaternion.
    Quaternion Inverse() const;
    // Unit length; the identity when (nearly) zero.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Spherical interpolation along the short arc. Slerp and Lerp clamp t to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the short arc: cheaper than Slerp, uneven speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegrees; a negative value turns away.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    // a * b rotates by b first, then by a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }

    // Rotates v (q must be unit length).
    friend constexpr Vector3 operator*(const Quaternion& q, Vector3 v) {
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }

    // Same rotation within float noise: |Dot| > 1 - 1e-6, so q and -q are equal.
    friend bool operator==(const Quaternion& a, const Quaternion& b) {
        const float d = Dot(a, b);
        return d > 1.0f - 1e-6f || d < -(1.0f - 1e-6f);
    }
    friend bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
    constexpr bool ExactlyEquals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

} // namespace Platform
