/*
 * Pins down the scalar helpers by calling them with literal inputs and comparing against
 * hand-worked results. Tables of cases drive the wrapping and tolerance checks, and the failing
 * inputs are streamed into the message because the loops share one assertion line. The smoothing
 * tests instead simulate frames at 60 per second, feeding each result and the velocity back into
 * the next call.
 */
#include "platform/math/MathUtil.h"

#include <gtest/gtest.h>

namespace Platform::Math {
namespace {

TEST(MathUtil, DeltaAngleTakesTheShortWayRound) {
    struct Case {
        float current, target, expected;
    };
    // The difference is reduced to at most half a turn: 350 to 10 is -340, which wraps to 20, and
    // -350 to 350 is 700, which wraps to -20. An exact half turn comes out as +180.
    const Case cases[] = {
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, 190.0f, -170.0f},
        {720.0f, 45.0f, 45.0f}, {-90.0f, 90.0f, 180.0f}, {30.0f, 30.0f, 0.0f},  {-350.0f, 350.0f, -20.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(MathUtil, AngleHelpersWrap) {
    // The result continues from the start angle and is not wrapped: 350 plus half of 20 is 360,
    // not 0.
    EXPECT_NEAR(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // A step larger than the 20 degrees left returns the target as it was given, 10 rather than
    // 370.
    EXPECT_NEAR(MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f);
}

TEST(MathUtil, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(MoveTowards(10.0f, 10.0f, 3.0f), 10.0f);
    float value = 0.0f;
    for (int i = 0; i < 10; ++i) value = MoveTowards(value, 1.0f, 0.3f);
    // Exact equality holds because the last step returns the target itself: after about 0.3, 0.6
    // and 0.9 the rest is below 0.3, and later calls stay there.
    EXPECT_EQ(value, 1.0f);
}

TEST(MathUtil, ApproximatelyUsesRelativeToleranceWithDenormalFloor) {
    struct Case {
        float a, b;
        bool expected;
    };
    const Case cases[] = {
        {1000.0f, 1000.001f, true},    // diff 9.8e-4 < 1e-6 * 1000
        {1000.0f, 1000.0011f, false},  // diff 1.1e-3
        {1.0f, 1.000001f, true},
        {1.0f, 1.000002f, false},
        {0.0f, 0.0f, true},
        {0.0f, Epsilon * 7.0f, true},
        {0.0f, Epsilon * 8.0f, false}, // the floor is strict
        {0.0f, 1e-10f, false},         // no absolute tolerance near zero
        {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(MathUtil, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // PingPong has a period of twice the length: for length 3, t = 4 is one past the turn and
    // gives 2, while t = -1 wraps to 5 and gives 1.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 2.0f, 2.0f},   {4.0f, 3.0f, 1.0f, 2.0f},
        {7.0f, 3.0f, 1.0f, 1.0f}, {-1.0f, 3.0f, 2.0f, 1.0f}, {6.0f, 3.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
}

TEST(MathUtil, ScalarBasics) {
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.5f), -1.0f);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends leave no span to divide by, so the result is 0.
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.25f), 10.0f * (0.25f * 0.25f * (3.0f - 0.5f)));
    EXPECT_NEAR(Pi * Rad2Deg, 180.0f, 1e-4f);
    EXPECT_EQ(Epsilon, 1.401298e-45f);
}

TEST(MathUtil, SmoothDampConvergesWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 600; ++frame) {
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, Infinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // Roughly smoothTime to cover most of the distance.
    value = 0.0f;
    velocity = 0.0f;
    // 18 frames at 1/60 s make 0.3 s, exactly one smoothTime.
    for (int frame = 0; frame < 18; ++frame) value = SmoothDamp(value, 10.0f, velocity, 0.3f, Infinity, 1.0f / 60.0f);
    EXPECT_GT(value, 5.0f);
    EXPECT_LT(value, 9.5f);
}

TEST(MathUtil, SmoothDampRespectsMaxSpeedAndZeroDeltaTime) {
    float velocity = 0.0f;
    float value = 0.0f;
    for (int frame = 0; frame < 60; ++frame) value = SmoothDamp(value, 1000.0f, velocity, 0.1f, 5.0f, 1.0f / 60.0f);
    EXPECT_LE(value, 5.0f + 1e-3f); // one second at 5 units/s at most
    EXPECT_GT(value, 4.0f);
    const float before = value;
    // With no time elapsed the value must come back bit for bit; a NaN from dividing by the time
    // step would fail here too.
    EXPECT_EQ(SmoothDamp(value, 1000.0f, velocity, 0.1f, 5.0f, 0.0f), before);
}

} // namespace
} // namespace Platform::Math
