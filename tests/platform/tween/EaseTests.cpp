/*
 * Checks each listed easing curve at its start, middle and end, and that its name parses back to
 * the same value.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {

using namespace Platform;

TEST(Ease, CurvesAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        float middle; // value at t = 0.5
    };
    // Matching In and Out curves mirror each other, so their middles add up to 1: 0.234375 +
    // 0.765625 for the bounce pair. InOut curves cross the centre at 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.5f},          {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},
        {Ease::InOutSine, 0.5f},       {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},      {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},      {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},       {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},       {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        // The ends are compared exactly, the middle within 1e-5, because a finished tween has to
        // land on its end value without rounding error.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.middle, 1e-5f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        Ease parsed = Ease::Linear;
        EXPECT_TRUE(TryParseEase(EaseName(c.ease), parsed));
        EXPECT_EQ(parsed, c.ease);
    }
    // Time outside 0 to 1 is clamped before the curve is applied.
    EXPECT_EQ(EaseValue(Ease::OutBack, 2.0f), 1.0f);
    EXPECT_EQ(EaseValue(Ease::OutBack, -1.0f), 0.0f);
    Ease untouched = Ease::InCubic;
    // Names are case-sensitive, and a failed parse leaves the output as it was.
    EXPECT_FALSE(TryParseEase("outquad", untouched));
    EXPECT_EQ(untouched, Ease::InCubic);
}

} // namespace
