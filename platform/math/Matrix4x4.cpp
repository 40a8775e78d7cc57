/*
 * Builds, multiplies, inverts and takes apart 4x4 transforms, and makes the view and projection
 * matrices that carry world points to clip space. Builders start from the identity and overwrite
 * only the elements that differ, except the perspective one, which starts from zero. Inversion and
 * determinant share one set of double-precision 2x2 minors, while the rotation and scale getters
 * feed a single decomposition. Nothing is kept between calls, and failure shows as a false result
 * or an identity matrix.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/core/Log.h"

#include <cmath>
#include <limits>
#include <string>

namespace Platform {

// The 1 - 2(..) diagonal already assumes x² + y² + z² + w² = 1, so a q of another length gives a
// skewed matrix instead of a rotation. For a 90 degree yaw, q = (0, 0.7071, 0, 0.7071): yy and wy
// are 0.5, so column 2 becomes (1, 0, 0) and Forward maps to Right.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling whole columns equals Rotate * Scale without a full product. Scaling rows instead
    // would apply the scale after the rotation and shear a rotated object.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    }
    return r;
}

namespace {

// The twelve 2x2 minors of the top two rows (s) and bottom two rows (c); the determinant and every
// cofactor are built from them (Laplace expansion along row pairs).
struct Minors {
    // Both arrays run over the column pairs 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i] cover
    // complementary columns.
    double s[6];
    double c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    // A product of two floats is exact in double, which keeps the subtractions below from losing
    // digits when the two products nearly cancel.
    auto e = [&a](int row, int col) { return double(a(row, col)); };
    Minors n{};
    n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    return n;
}

// A pure scale of (2, 3, 4) leaves s[0] = 6 and c[5] = 4 as the only contributing pair, giving 24.
double DeterminantFrom(const Minors& n) {
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] + n.s[5] * n.c[0];
}

} // namespace

float Matrix4x4::Determinant() const { return static_cast<float>(DeterminantFrom(ComputeMinors(*this))); }

// The result must be a different object from this matrix, because elements are still read while it
// is being filled. On failure it is left untouched.
bool Matrix4x4::TryInverse(Matrix4x4& result) const {
    const Minors n = ComputeMinors(*this);
    const double det = DeterminantFrom(n);
    // The negated comparison also rejects a NaN determinant. The limit is absolute, so a uniform
    // scale of 1e-13 (determinant 1e-39) counts as singular.
    if (!(std::fabs(det) >= double(std::numeric_limits<float>::min()))) return false;
    const double k = 1.0 / det;
    auto e = [this](int row, int col) { return double((*this)(row, col)); };
    const double* s = n.s;
    const double* c = n.c;
    Matrix4x4& r = result;
    // Each element is the cofactor of the mirrored position (col, row) divided by the determinant.
    // Columns 0 and 1 use the bottom-row minors, columns 2 and 3 the top-row ones. For a
    // translation by x = 5, s[4] is -5 and r(0, 3) comes out as -5.
    r(0, 0) = float((e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]) * k);
    r(0, 1) = float((-e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]) * k);
    r(0, 2) = float((e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]) * k);
    r(0, 3) = float((-e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]) * k);
    r(1, 0) = float((-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]) * k);
    r(1, 1) = float((e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]) * k);
    r(1, 2) = float((-e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]) * k);
    r(1, 3) = float((e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]) * k);
    r(2, 0) = float((e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]) * k);
    r(2, 1) = float((-e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]) * k);
    r(2, 2) = float((e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]) * k);
    r(2, 3) = float((-e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]) * k);
    r(3, 0) = float((-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]) * k);
    r(3, 1) = float((e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]) * k);
    r(3, 2) = float((-e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]) * k);
    r(3, 3) = float((e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]) * k);
    return true;
}

Matrix4x4 Matrix4x4::Inverse() const {
    Matrix4x4 r;
    if (!TryInverse(r)) return Identity();
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 h = *this * Vector4(p, 1.0f);
    if (h.w == 0.0f) return {h.x, h.y, h.z};
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Scale still applies, so the length can change. Surface normals under non-uniform scale need the
// inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Vector3 Matrix4x4::GetLossyScale() const {
    const Vector3 sx = static_cast<Vector3>(GetColumn(0));
    const Vector3 sy = static_cast<Vector3>(GetColumn(1));
    const Vector3 sz = static_cast<Vector3>(GetColumn(2));
    // The triple product is the determinant of the upper 3x3, negative for an odd number of
    // mirrored axes. Which axis was mirrored can't be recovered, and two negative scales look like
    // a plain rotation.
    const float sign = Vector3::Dot(Vector3::Cross(sx, sy), sz) < 0.0f ? -1.0f : 1.0f;
    // A mirrored matrix shows up as a negative x scale.
    return {sx.Magnitude() * sign, sy.Magnitude(), sz.Magnitude()};
}

Quaternion Matrix4x4::ToRotation() const {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Decompose(position, rotation, scale);
    return rotation;
}

// Position and scale are filled in even when the result is false. A scale of (2, -3, 4) without
// rotation comes back as (-2, 3, 4) with a half turn about Z, which rebuilds the same matrix.
// Shear is lost.
bool Matrix4x4::Decompose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    position = GetPosition();
    scale = GetLossyScale();
    // Orthonormalise forward first, then up, so facing survives float drift, shear or a flattened x.
    const Vector3 f = static_cast<Vector3>(GetColumn(2)).Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        rotation = Quaternion::Identity();
        return false;
    }
    const Vector3 column1 = static_cast<Vector3>(GetColumn(1));
    // Removing the part of column 1 that lies along f makes up perpendicular; nothing remains if
    // the column is zero or parallel to f.
    const Vector3 u = (column1 - f * Vector3::Dot(f, column1)).Normalized();
    if (u.SqrMagnitude() == 0.0f) {
        rotation = Quaternion::LookRotation(f);
        return false;
    }
    // Right is derived from the other two axes, not read from column 0, so the axes form a proper
    // rotation even when the matrix is mirrored; the mirroring stays in scale.x.
    rotation = Quaternion::FromAxes(Vector3::Cross(u, f), u, f);
    return scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Conditions are negated so that NaN fails them too; infinity would pass the comparisons and
    // needs its own test.
    if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || !(aspect > 0.0f) || !std::isfinite(aspect) ||
        !(nearPlane > 0.0f) || !(farPlane > nearPlane) || !std::isfinite(farPlane)) {
        Log::Error("Matrix4x4::Perspective: invalid fov " + std::to_string(fovYDegrees) + ", aspect " +
                   std::to_string(aspect) + ", near " + std::to_string(nearPlane) + ", far " +
                   std::to_string(farPlane) + "; using identity");
        return Identity();
    }
    const float f = 1.0f / std::tan(fovYDegrees * Math::Deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    // The identity's 1 at (3, 3) would add to clip w and spoil the divide by view z.
    Matrix4x4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3
    // = 1.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f; // clip w = view z: the camera looks along +Z
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    // Swapped limits are accepted and flip that axis; near may be zero or negative, unlike in
    // Perspective.
    if (!(right != left) || !(top != bottom) || !(farPlane != nearPlane)) {
        Log::Error("Matrix4x4::Ortho: empty view volume (left " + std::to_string(left) + ", right " +
                   std::to_string(right) + ", bottom " + std::to_string(bottom) + ", top " + std::to_string(top) +
                   ", near " + std::to_string(nearPlane) + ", far " + std::to_string(farPlane) + "); using identity");
        return Identity();
    }
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    // Moves the centre of the volume to 0: left 0 and right 800 give scale 0.0025 and offset -1,
    // so 800 lands on 1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
    const Quaternion q = Quaternion::LookRotation(target - eye, up);
    const Vector3 r = q * Vector3::Right();
    const Vector3 u = q * Vector3::Up();
    const Vector3 f = q * Vector3::Forward();
    // Inverse of the camera's rigid transform: the transposed rotation, then the rotated -eye.
    Matrix4x4 v;
    // An eye at (0, 0, -10) looking at the origin gets 10 as the last element of row 2, placing
    // the origin 10 units ahead.
    v.SetRow(0, {r.x, r.y, r.z, -Vector3::Dot(r, eye)});
    v.SetRow(1, {u.x, u.y, u.z, -Vector3::Dot(u, eye)});
    v.SetRow(2, {f.x, f.y, f.z, -Vector3::Dot(f, eye)});
    return v;
}

bool Matrix4x4::ApproximatelyEquals(const Matrix4x4& o, float tolerance) const {
    for (int i = 0; i < 16; ++i) {
        // NaN never matches. The tolerance is absolute, so at translations near 10000, where
        // neighbouring floats are about 0.001 apart, the default demands equality.
        if (!(std::fabs(m[i] - o.m[i]) <= tolerance)) return false;
    }
    return true;
}

} // namespace Platform
