/*
 * Checks 4x4 matrices for storage layout, inversion, composition, decomposition, projection and
 * view building. Most tests derive the expected result a second way, from vector and quaternion
 * arithmetic or by multiplying back to identity, so an error has to occur in both paths to go
 * unnoticed. Points are treated as columns, so in a product the rightmost matrix acts first.
 * Invalid input is expected to give identity, with a logged error in the case of projections.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Uses EXPECT rather than ASSERT, so one call reports each axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Collects error lines for the duration of a test.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the capture has to stay at one address and
    // outlive the logging it observes.
    LogCapture() {
        Log::SetStderrEnabled(false);
        Log::SetSink([this](LogLevel level, std::string_view line) {
            // The line arrives as a view, so it is copied into a string that stays valid after the
            // call.
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~LogCapture() {
        // The sink is removed before the vector it writes to is destroyed. Both settings go to
        // fixed values rather than to what they were before, so captures must not be nested.
        Log::SetSink(nullptr);
        Log::SetStderrEnabled(true);
    }
    std::vector<std::string> errors;
};

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // An element sits at row + 4 * column, so the translation in column 3 fills indices 12 to 14,
    // while the call operator takes the row first.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_TRUE(t.GetColumn(3) == Vector4(1, 2, 3, 1));
    EXPECT_TRUE(t.GetRow(0) == Vector4(1, 0, 0, 1));
    // A default-constructed matrix is the identity, not zero.
    EXPECT_TRUE(Matrix4x4().ApproximatelyEquals(Matrix4x4::Identity(), 0.0f));
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    Matrix4x4 general;
    // Copied in storage order, so each group of four is a column. The bottom row becomes 3, 0, 1,
    // 5, which rules out an inverse that assumes 0, 0, 0, 1.
    const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, 0, 3, 1, 1, 2, -1, 5};
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS({10, -5, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3}),
        Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 180, 0), {-1, 1, 1}),
        Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50.0f),
        Matrix4x4::LookAtView({5, 2, -7}, {0, 1, 0}),
        general,
    };
    for (const Matrix4x4& m : cases) {
        // Both orders are checked, as the inverse has to work from either side.
        EXPECT_TRUE((m.Inverse() * m).ApproximatelyEquals(Matrix4x4::Identity(), 1e-4f));
        EXPECT_TRUE((m * m.Inverse()).ApproximatelyEquals(Matrix4x4::Identity(), 1e-4f));
    }
}

TEST(Matrix4x4, SingularInverseFallsBackToIdentity) {
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    Matrix4x4 out = Matrix4x4::Zero();
    // Scaling y by 0 flattens space and makes the determinant 0. TryInverse reports that through
    // its return value, while Inverse hides it behind the identity, so callers that must know need
    // TryInverse.
    EXPECT_FALSE(flat.TryInverse(out));
    EXPECT_TRUE(flat.Inverse().ApproximatelyEquals(Matrix4x4::Identity(), 0.0f));
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-5f);
}

TEST(Matrix4x4, TRSMatchesScaleThenRotateThenTranslate) {
    const Vector3 position{4, -2, 9};
    const Quaternion rotation = Quaternion::Euler(-20, 130, 15);
    const Vector3 scale{2, 3, 0.5f};
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    for (const Vector3 p : {Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}, Vector3{-1, 1, -1}}) {
        // Scale acts along the unrotated axes, then the rotation turns the result, then the
        // position is added.
        const Vector3 expected = position + rotation * Vector3::Scale(scale, p);
        ExpectNear(m.MultiplyPoint3x4(p), expected);
        ExpectNear(m.MultiplyPoint(p), expected);
        // Directions ignore the translation, so the position is absent from this expectation.
        ExpectNear(m.MultiplyVector(p), rotation * Vector3::Scale(scale, p));
    }
    const Matrix4x4 composed = Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(composed.ApproximatelyEquals(m, 1e-5f));
    ExpectNear(m.GetPosition(), position);
}

TEST(Matrix4x4, RotationAndScaleComeBackOut) {
    const Quaternion rotation = Quaternion::Euler(35, 250, -70);
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, rotation, {2, 3, 4});
    EXPECT_TRUE(m.ToRotation() == rotation);
    Vector3 position, scale;
    Quaternion out;
    EXPECT_TRUE(m.Decompose(position, out, scale));
    ExpectNear(position, {1, 2, 3});
    ExpectNear(scale, {2, 3, 4});
    EXPECT_TRUE(out == rotation);
    // A mirror is reported as a negative x scale and still yields the rotation.
    const Matrix4x4 mirrored = Matrix4x4::TRS({}, rotation, {-2, 3, 4});
    // The determinant is -24, and its sign is the only trace of the mirror. Flipping y equals
    // flipping x plus a half turn about z, so the flipped axis cannot be recovered in general and
    // a fixed choice is needed.
    EXPECT_TRUE(mirrored.Decompose(position, out, scale));
    ExpectNear(scale, {-2, 3, 4});
    EXPECT_TRUE(out == rotation);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToGlDepth) {
    const float nearPlane = 0.3f, farPlane = 500.0f, fov = 60.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    // Visible points have positive z here, and MultiplyPoint has to divide by w for depth to land
    // on -1 and 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, farPlane}).z, 1.0f, 1e-4f);
    // The top edge of the field of view lands on y = 1, the right edge on x = 1, without mirroring.
    const float halfHeight = std::tan(fov * 0.5f * Math::Deg2Rad) * 10.0f;
    // At depth 10 half of 60 degrees reaches y = 5.77, and aspect 2 doubles that to x = 11.55. The
    // field of view is therefore the vertical one.
    ExpectNear(p.MultiplyPoint({0, halfHeight, 10.0f}), {0, 1, p.MultiplyPoint({0, 0, 10.0f}).z}, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({halfHeight * aspect, 0, 10.0f}).x, 1.0f, 1e-5f);
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 1, 11);
    ExpectNear(o.MultiplyPoint({2, 1, 1}), {1, 1, -1}, 1e-6f);
    ExpectNear(o.MultiplyPoint({-2, -1, 11}), {-1, -1, 1}, 1e-6f);
}

TEST(Matrix4x4, InvalidProjectionLogsAndGivesIdentity) {
    LogCapture log;
    // The three bad inputs are a near plane at 0, a far plane before the near one, and a box of
    // zero width. Each must log exactly one error.
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 0, 100).ApproximatelyEquals(Matrix4x4::Identity(), 0.0f));
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 10, 5).ApproximatelyEquals(Matrix4x4::Identity(), 0.0f));
    EXPECT_TRUE(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1).ApproximatelyEquals(Matrix4x4::Identity(), 0.0f));
    EXPECT_EQ(log.errors.size(), 3u);
}

TEST(Matrix4x4, LookAtViewPutsTheTargetOnPositiveZ) {
    const Vector3 eye{3, 2, -4};
    const Matrix4x4 view = Matrix4x4::LookAtView(eye, {3, 2, 6});
    ExpectNear(view.MultiplyPoint(eye), Vector3::Zero());
    // The target is 10 in front of the eye, from z = -4 to z = 6, and that distance is kept as
    // view depth.
    ExpectNear(view.MultiplyPoint({3, 2, 6}), {0, 0, 10});
    ExpectNear(view.MultiplyPoint({4, 3, -4}), {1, 1, 0});
    // Looking along world +X, world Back is on the camera's right.
    const Matrix4x4 side = Matrix4x4::LookAtView({}, {5, 0, 0});
    // Right is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    ExpectNear(side.MultiplyPoint({0, 0, -1}), {1, 0, 0});
    ExpectNear(side.MultiplyPoint({2, 0, 0}), {0, 0, 2});
    // Matches the inverse of the camera's own transform.
    const Matrix4x4 camera = Matrix4x4::TRS(eye, Quaternion::LookRotation(Vector3(1, -2, 3)), Vector3::One());
    // The offset is not of unit length, so this also shows that only its direction matters.
    EXPECT_TRUE(Matrix4x4::LookAtView(eye, eye + Vector3(1, -2, 3)).ApproximatelyEquals(camera.Inverse(), 1e-5f));
}

} // namespace
} // namespace Platform
