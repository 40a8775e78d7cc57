#pragma once
// 4x4 transform. Column-major storage (m[col * 4 + row]) so Data() can go straight to OpenGL; columns
// 0..2 are the transformed X, Y, Z axes and column 3 the translation. Vectors are columns: M * v.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace Platform {

struct Matrix4x4 {
    // Default-constructed is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() {
        Matrix4x4 r;
        for (float& e : r.m) e = 0.0f;
        return r;
    }

    // Element at (row, col), both 0..3.
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr const float* Data() const { return m; }

    constexpr Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr void SetColumn(int col, Vector4 v) {
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    constexpr void SetRow(int row, Vector4 v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }

    static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        return r;
    }
    // q should be unit length.
    static Matrix4x4 Rotate(const Quaternion& q);
    // Scale first, then rotate, then translate: the local-to-world matrix of a transform.
    static Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);

    // a * b applies b first.
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);

    Matrix4x4 Transpose() const;
    float Determinant() const;
    // General inverse. A singular matrix (determinant zero or denormal, e.g. a zero scale) has none:
    // Inverse() then returns the identity so callers keep working; use TryInverse to tell.
    Matrix4x4 Inverse() const;
    bool TryInverse(Matrix4x4& result) const;

    // Full 4x4 transform of a point, with the divide by w (skipped when w is 0).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point (bottom row ignored): faster, for TRS-style matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: no translation.
    Vector3 MultiplyVector(Vector3 v) const;
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of the upper 3x3 with any scale removed (axes are normalised first).
    Quaternion ToRotation() const;
    // Column lengths; a mirrored matrix reports a negative x.
    Vector3 GetLossyScale() const;
    // Splits an affine matrix built as TRS. False when a scale is zero; the rotation is then the best
    // guess from the remaining axes (identity if there are none).
    bool Decompose(Vector3& position, Quaternion& rotation, Vector3& scale) const;

    // Projections for a view space that, like the world, is left-handed and looks along +Z (X right,
    // Y up). OpenGL's normalised device space is left-handed as well (+Z into the screen), so no axis
    // is mirrored: z = near maps to depth -1, z = far to +1, and screen winding is the winding seen
    // from the camera. Invalid arguments log an error and give the identity.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World-to-view matrix of a camera at eye looking at target (see Quaternion::LookRotation for
    // the fallbacks when target == eye or up is parallel to the view direction).
    static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    // Every element within tolerance.
    bool ApproximatelyEquals(const Matrix4x4& o, float tolerance = 1e-5f) const;
};

} // namespace Platform
