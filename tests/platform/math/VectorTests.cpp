/*
 * Checks the 2, 3 and 4 component vectors with small inputs whose results can be worked out by
 * hand, many built on the 3-4-5 triangle. The axis convention is settled first, at compile time,
 * and the signs of angles follow from it. Equality comes in two strengths, a tolerant operator and
 * ExactlyEquals, and the tests use the exact one where no rounding is acceptable. Zero-length
 * input must give zero rather than NaN.
 */
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    // These run in the compiler, so a wrong sign breaks the build, and the functions have to stay
    // constexpr.
    static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()).ExactlyEquals(Vector3::Forward()));
    static_assert(Vector3::Cross(Vector3::Up(), Vector3::Forward()).ExactlyEquals(Vector3::Right()));
    static_assert(Vector3::Cross(Vector3::Forward(), Vector3::Right()).ExactlyEquals(Vector3::Up()));
    static_assert(Vector3::Dot({1, 2, 3}, {4, -5, 6}) == 12.0f);
}

TEST(Vector3, EqualityToleratesFloatNoiseOnly) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    // Floats near 3 are about 2.4e-7 apart, so 3.000005 really is a different value; the tolerance
    // lies between a difference of 5e-6 and one of 2e-5.
    EXPECT_TRUE(a == Vector3(1.0f, 2.0f, 3.000005f));
    EXPECT_FALSE(a == Vector3(1.0f, 2.0f, 3.00002f));
    EXPECT_TRUE(a != Vector3(1.0f, 2.0f, 3.00002f));
    EXPECT_FALSE(a.ExactlyEquals({1.0f, 2.0f, 3.000005f}));
}

TEST(Vector3, AnglesAreDegreesAndSignFollowsTheAxis) {
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180.0f, 1e-4f);
    // The cosine of this angle is 1 - 5e-9, which rounds to 1 as a float, so a plain float
    // arccosine would return 0 instead of 0.0057 degrees.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 1e-4f * Math::Rad2Deg, 1e-6f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    // Turning Forward to Right is +90 about Up, the same sense as Quaternion::AngleAxis.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-4f);
}

TEST(Vector3, LengthHelpers) {
    EXPECT_EQ(Vector3(3, 0, 4).Magnitude(), 5.0f);
    ExpectNear(Vector3(3, 0, 4).Normalized(), {0.6f, 0.0f, 0.8f});
    // Vectors this short count as having no direction and become exactly zero instead of being
    // scaled up.
    EXPECT_TRUE(Vector3(5e-6f, 0, 0).Normalized().ExactlyEquals(Vector3::Zero()));
    // The length 5 is halved to 2.5 with the direction kept; a vector already within the limit
    // passes unchanged.
    ExpectNear(Vector3::ClampMagnitude({3, 0, 4}, 2.5f), {1.5f, 0.0f, 2.0f});
    ExpectNear(Vector3::ClampMagnitude({3, 0, 4}, 10.0f), {3, 0, 4});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4.0f), {0, 0, 4});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 40.0f), {0, 0, 10});
    EXPECT_NEAR(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f, 1e-6f);
}

TEST(Vector3, ProjectionsAndReflection) {
    // The length of the second vector cancels out: 30 / 100 * 10 = 3.
    ExpectNear(Vector3::Project({2, 3, 4}, {0, 10, 0}), {0, 3, 0});
    ExpectNear(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
    ExpectNear(Vector3::ProjectOnPlane({2, 3, 4}, Vector3::Up()), {2, 0, 4});
    // The part along the normal is subtracted twice: (1, -1, 0) + 2 * (0, 1, 0) = (1, 1, 0).
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0});
}

TEST(Vector3, InterpolationAndComponentWise) {
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), {5, 10, 15});
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), {10, 20, 30});
    ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 2.0f), {20, 40, 60});
    ExpectNear(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12});
    ExpectNear(Vector3::Min({1, 5, 3}, {2, 4, 6}), {1, 4, 3});
    ExpectNear(Vector3::Max({1, 5, 3}, {2, 4, 6}), {2, 5, 6});
    Vector3 v{1, 2, 3};
    // Index 1 is y. From here v goes through (1, 7, 3), (2, 8, 4) and (4, 16, 8).
    v[1] = 7.0f;
    EXPECT_EQ(v[1], 7.0f);
    v += {1, 1, 1};
    v *= 2.0f;
    ExpectNear(v, {4, 16, 8});
    ExpectNear(-(v / 4.0f), {-1, -4, -2});
}

TEST(Vector3, SmoothDampReachesTargetWithoutOvershoot) {
    Vector3 position{0, 0, 0};
    Vector3 velocity;
    const Vector3 target{3, 0, 4};
    for (int frame = 0; frame < 300; ++frame) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.2f, Math::Infinity, 1.0f / 60.0f);
        // The dot product turns positive once the position passes the target along the line of
        // travel. As the target has length 5, the slack of 1e-4 allows 2e-5 units.
        ASSERT_LE(Vector3::Dot(position - target, target), 1e-4f) << "overshot on frame " << frame;
    }
    ExpectNear(position, target, 1e-3f);
}

TEST(Vector, ConversionsDropOrZeroComponents) {
    const Vector3 v3{1, 2, 3};
    const Vector2 v2 = static_cast<Vector2>(v3);
    EXPECT_TRUE(v2.ExactlyEquals({1, 2}));
    // Widening fills the new component with 0.
    EXPECT_TRUE(Vector3(v2).ExactlyEquals({1, 2, 0}));
    const Vector4 point(v3, 1.0f);
    EXPECT_TRUE(point.ExactlyEquals({1, 2, 3, 1}));
    EXPECT_TRUE(static_cast<Vector3>(point).ExactlyEquals(v3));
    // Without an explicit w the result is a direction, w = 0, which a translation does not move; a
    // point needs the 1 passed above.
    EXPECT_TRUE(Vector4(v3).ExactlyEquals({1, 2, 3, 0}));
}

TEST(Vector2, AnglesAndHelpers) {
    EXPECT_NEAR(Vector2::Angle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    // Positive is counterclockwise with x right and y up, and Perpendicular turns the same way.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
    EXPECT_TRUE(Vector2::Right().Perpendicular() == Vector2::Up());
    EXPECT_TRUE(Vector2::Reflect({1, -1}, Vector2::Up()) == Vector2(1, 1));
    EXPECT_TRUE(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f) == Vector2(1.5f, 2.0f));
    EXPECT_TRUE(Vector2(3, 4).Normalized() == Vector2(0.6f, 0.8f));
    EXPECT_TRUE(Vector2(3, 4) * 2.0f == Vector2(6, 8));
}

TEST(Vector4, BasicMath) {
    // The squares sum to 1 + 4 + 4 + 16 = 25, so w counts towards the length like the other
    // components.
    EXPECT_EQ(Vector4(1, 2, 2, 4).Magnitude(), 5.0f);
    EXPECT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
    EXPECT_TRUE(Vector4::Lerp(Vector4::Zero(), Vector4::One(), 0.25f) == Vector4(0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_TRUE(Vector4(0, 0, 0, 2).Normalized() == Vector4(0, 0, 0, 1));
}

} // namespace
} // namespace Platform
