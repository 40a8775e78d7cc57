/*
 * Checks rotations mainly by what they do to the axis vectors, since a quaternion and its negation
 * stand for the same rotation and raw components would mislead. The sign convention comes first,
 * and Euler angles, look rotations and composition are then measured against it. Euler angles are
 * applied as roll, pitch, yaw and read back in the range from 0 up to but not including 360.
 * Degenerate input, such as zero vectors, parallel directions or a zero quaternion, must still
 * give a usable rotation.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Platform {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Largest displacement of the unit axes between two rotations; finer than Quaternion::Angle, which
// reports 0 below about 0.16 degrees.
float AxisError(const Quaternion& a, const Quaternion& b) {
    float worst = 0.0f;
    for (const Vector3 v : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        // Comparing turned axes makes q and -q count as equal. The displacement is nearly the
        // angle in radians, so 0.1 degrees shows up as about 0.0017 and a limit of 1e-5 means
        // roughly 0.0006 degrees.
        worst = std::fmax(worst, (a * v - b * v).Magnitude());
    }
    return worst;
}

TEST(Quaternion, PositiveAnglesTurnByTheStandardFormula) {
    // +90 yaw turns Forward into Right, +90 pitch tips the nose down, +90 roll lifts the right side.
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Right()) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Forward()) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::Forward(), Vector3::Right());
    // A zero axis has no direction to turn about, so the angle is ignored.
    EXPECT_TRUE(Quaternion::AngleAxis(45.0f, Vector3::Zero()) == Quaternion::Identity());
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
    // Pitches beyond 90, such as 120, are valid input here because only the resulting rotation is
    // compared, not the angles read back.
    const Vector3 cases[] = {{10, 20, 30}, {-45, 170, 80}, {89, -30, 200}, {0, 0, 0}, {120, 45, -60}};
    for (const Vector3& e : cases) {
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_LT(AxisError(Quaternion::Euler(e), composed), 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Quaternion, EulerAnglesAreWrappedIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // The comparison is not circular: 0 and 359.9999 count as far apart. A full turn must
    // therefore read as 0, while a yaw of -1e-4 must stay just below 360 instead of snapping to 0.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, -1e-4f, 0}, {0, 360.0f - 1e-4f, 0}},
        {{90, 30, 0}, {90, 30, 0}},      // straight down: roll folds into yaw
        {{-90, 30, 0}, {270, 30, 0}},    // straight up
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        ExpectNear(e, c.out, 2e-3f);
    }
}

TEST(Quaternion, EulerRoundTripHoldsEverywhereIncludingThePoles) {
    std::vector<Vector3> angles;
    // The pitches crowd around the poles because precision runs out there: the sine of 89.9999
    // degrees rounds to exactly 1 as a float, so it cannot tell that pitch from 90.
    for (float pitch : {-90.0f, -89.999f, -89.9f, -60.0f, -1.0f, 0.0f, 33.0f, 89.0f, 89.99f, 89.9999f, 90.0f}) {
        for (float yaw : {0.0f, 45.0f, 179.0f, 181.0f, 300.0f}) {
            for (float roll : {0.0f, 15.0f, 90.0f, 200.0f, 359.0f}) angles.push_back({pitch, yaw, roll});
        }
    }
    for (const Vector3& a : angles) {
        const Quaternion q = Quaternion::Euler(a);
        const Vector3 e = q.EulerAngles();
        for (float component : {e.x, e.y, e.z}) {
            ASSERT_GE(component, 0.0f);
            // The upper bound is strict, which simple wrapping can break: -1e-6 + 360 rounds to
            // exactly 360 as a float.
            ASSERT_LT(component, 360.0f);
        }
        // At a pole yaw and roll turn about the same line, so many angle triples describe one
        // rotation. The rebuilt rotation is compared, not the triple.
        ASSERT_LT(AxisError(Quaternion::Euler(e), q), 2e-5f) << a.x << "," << a.y << "," << a.z;
    }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpClose) {
    struct Case {
        Vector3 forward, up;
    };
    // The cases include forwards and ups that are not unit length, and an up of (1, 1, 0) that is
    // already level with the view plane and so rolls the result by 45 degrees.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up()}, {Vector3::Right(), Vector3::Up()},  {Vector3::Back(), Vector3::Up()},
        {{1, 1, 1}, Vector3::Up()},          {{0, -3, 4}, Vector3::Up()},        {Vector3::Forward(), {1, 1, 0}},
        {{-2, 0.5f, -1}, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.Normalized();
        ExpectNear(q * Vector3::Forward(), f);
        // Up ends up as the given up with its forward part removed.
        ExpectNear(q * Vector3::Up(), Vector3::ProjectOnPlane(c.up, f).Normalized());
        ExpectNear(q * Vector3::Right(), Vector3::Cross(q * Vector3::Up(), f));
    }
    EXPECT_NEAR(Quaternion::LookRotation(Vector3::Right()).EulerAngles().y, 90.0f, 1e-3f);
}

TEST(Quaternion, LookRotationFallsBackForZeroOrParallelInput) {
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()) == Quaternion::Identity());
    for (const Vector3 dir : {Vector3::Up(), Vector3::Down(), Vector3{0, 2, 0}}) {
        const Quaternion q = Quaternion::LookRotation(dir, Vector3::Up());
        // With up along the view direction the roll is undetermined. The test fixes only that
        // forward is honoured and that the quaternion has unit length.
        ExpectNear(q * Vector3::Forward(), dir.Normalized());
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    ExpectNear(Quaternion::LookRotation(Vector3::Forward(), Vector3::Zero()) * Vector3::Forward(), Vector3::Forward());
}

TEST(Quaternion, FromToRotation) {
    // Only directions count; the target's length of 3 must not leak into the rotation.
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 3, 0}) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::FromToRotation({1, 2, 3}, {-2, 0.5f, 1}) * Vector3(1, 2, 3).Normalized(),
               Vector3(-2, 0.5f, 1).Normalized());
    // Opposite level directions turn about Up (the car turns round, it does not flip over).
    const Quaternion turn = Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back());
    // For opposite vectors any perpendicular axis would reach the target, so checking Up as well
    // is what fixes the choice of axis.
    ExpectNear(turn * Vector3::Forward(), Vector3::Back());
    ExpectNear(turn * Vector3::Up(), Vector3::Up());
    // Up cannot serve as the axis for turning itself over, so another one is needed; which one is
    // left open.
    ExpectNear(Quaternion::FromToRotation(Vector3::Up(), Vector3::Down()) * Vector3::Up(), Vector3::Down());
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()) == Quaternion::Identity());
}

TEST(Quaternion, CompositionAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::Up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
    const Vector3 v{0.3f, -0.2f, 1.0f};
    ExpectNear((yaw * pitch) * v, yaw * (pitch * v));
    // The order is visible here: pitch sends Forward to Down and yaw leaves it there, whereas yaw
    // first would give Right, which pitch leaves alone.
    ExpectNear((yaw * pitch) * Vector3::Forward(), yaw * Vector3::Down());
    EXPECT_TRUE(yaw * yaw.Inverse() == Quaternion::Identity());
    // A zero quaternion has no length to divide by, hence the identity.
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).Inverse() == Quaternion::Identity());
    EXPECT_TRUE(Quaternion(0, 2, 0, 0).Normalized() == Quaternion(0, 1, 0, 0));
}

TEST(Quaternion, AngleAxisRoundTrip) {
    float degrees = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(73.0f, {1, 2, -1}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 73.0f, 1e-3f);
    ExpectNear(axis, Vector3(1, 2, -1).Normalized(), 1e-4f);
    Quaternion::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    // No rotation has no particular axis, but the one returned must still be a unit vector.
    EXPECT_EQ(axis.SqrMagnitude(), 1.0f);
}

TEST(Quaternion, InterpolationStaysOnTheShortArc) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::Up());
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::AngleAxis(45.0f, Vector3::Up()));
    // Slerp limits t to 1, so 2 stops at b, while the unclamped form carries on to 180 degrees.
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::SlerpUnclamped(a, b, 2.0f) == Quaternion::AngleAxis(180.0f, Vector3::Up()));
    // -b is the same rotation; interpolating towards it must not take the long way.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // The dot product of a and negB is about -0.707; one side has to be negated when it is
    // negative, or the path would run through 270 degrees.
    EXPECT_TRUE(Quaternion::Slerp(a, negB, 0.5f) == Quaternion::AngleAxis(45.0f, Vector3::Up()));
    // Halfway, the normalized straight blend meets the arc exactly by symmetry, so 45 degrees is
    // expected from Lerp as well.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, negB, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(b, negB), 0.0f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostMaxDegrees) {
    const Quaternion from = Quaternion::Euler(0, 10, 0);
    const Quaternion to = Quaternion::Euler(0, 100, 0);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30.0f)), 30.0f, 1e-2f);
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 500.0f) == to);
    // Equal rotations leave an angle of 0, which must not end up as a divisor.
    EXPECT_TRUE(Quaternion::RotateTowards(to, to, 5.0f) == to);
}

} // namespace
} // namespace Platform
