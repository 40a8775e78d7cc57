/*
 * Checks colour conversions against known values and then back again: RGB with HSV, float with
 * byte channels, and gamma with linear. Hue runs from 0 to 1 rather than in degrees. Out-of-range
 * and NaN inputs are included, and they have to produce a defined colour.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(Color, HsvConversionTable) {
    struct Case {
        const char* name;
        Color rgb;
        float h, s, v;
    };
    // Steel blue: the largest channel is 0.8 and the spread 0.6, so s = 0.6 / 0.8 = 0.75 and h =
    // (4 + (0.2 - 0.4) / 0.6) / 6 = 11/18. Greys have no spread; their hue is reported as 0.
    const Case cases[] = {
        {"red", Color::Red(), 0.0f, 1.0f, 1.0f},
        {"green", Color::Green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {"blue", Color::Blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {"magenta", Color::Magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {"grey", Color::Gray(), 0.0f, 0.0f, 0.5f},
        {"black", Color::Black(), 0.0f, 0.0f, 0.0f},
        {"white", Color::White(), 0.0f, 0.0f, 1.0f},
        {"steel blue", {0.2f, 0.4f, 0.8f}, 11.0f / 18.0f, 0.75f, 0.8f},
        {"ochre", {0.9f, 0.6f, 0.3f}, 1.0f / 12.0f, 2.0f / 3.0f, 0.9f},
    };
    for (const Case& c : cases) {
        // -1 lies outside every expected result, so an output left unwritten fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.name;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.name;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.name;
        EXPECT_TRUE(Color::HSVToRGB(c.h, c.s, c.v) == c.rgb) << c.name;
        EXPECT_TRUE(Color::HSVToRGB(h, s, v) == c.rgb) << c.name << " round trip";
    }
}

TEST(Color, HueWrapsAndEdgeInputsStaySafe) {
    EXPECT_TRUE(Color::HSVToRGB(1.0f, 1.0f, 1.0f) == Color::Red());
    EXPECT_TRUE(Color::HSVToRGB(1.25f, 1.0f, 1.0f) == Color(0.5f, 1.0f, 0.0f));
    EXPECT_TRUE(Color::HSVToRGB(-0.25f, 1.0f, 1.0f) == Color(0.5f, 0.0f, 1.0f));
    // In float, 1 - 1e-9 rounds to exactly 1, so wrapping a tiny negative hue can land on 1
    // itself; that must still be red.
    EXPECT_TRUE(Color::HSVToRGB(-1e-9f, 1.0f, 1.0f) == Color::Red());
    EXPECT_TRUE(Color::HSVToRGB(0.4f, 0.0f, 0.3f) == Color(0.3f, 0.3f, 0.3f));
    EXPECT_TRUE(Color::HSVToRGB(0.4f, 0.7f, 0.0f) == Color::Black());
    const Color fallback = Color::HSVToRGB(std::nanf(""), 1.0f, 1.0f);
    EXPECT_TRUE(fallback == Color::Red());
}

TEST(Color, OperatorsLerpAndBytes) {
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 0.25f) == Color(0.25f, 0.25f, 0.25f));
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 3.0f) == Color::White());
    EXPECT_TRUE(Color::Lerp(Color::Clear(), Color::Red(), 0.5f) == Color(0.5f, 0.0f, 0.0f, 0.5f));
    // Addition covers alpha and does not clamp: 1 + 1 = 2.
    EXPECT_TRUE(Color::Red() + Color::Green() == Color(1, 1, 0, 2));
    EXPECT_TRUE(Color::Yellow() * Color::Gray() == Color(0.5f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(Color().a, 1.0f);

    // 0.5 * 255 = 127.5 rounds up to 128; -2 and 2 are clamped to 0 and 255.
    EXPECT_TRUE(Color32::FromColor({1.0f, 0.5f, -2.0f, 2.0f}) == Color32(255, 128, 0, 255));
    EXPECT_TRUE(Color32::FromColor({std::nanf(""), 0, 0, 1}) == Color32(0, 0, 0, 255));
    EXPECT_TRUE(Color32(51, 102, 204).ToColor() == Color(0.2f, 0.4f, 0.8f));
    // Red sits in the highest byte and alpha in the lowest.
    EXPECT_EQ(Color32::FromRGBA(0x11223344u), Color32(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(Color32(0x11, 0x22, 0x33, 0x44).ToRGBA(), 0x11223344u);
}

TEST(Color, GammaCurveRoundTrips) {
    const Color c{0.02f, 0.5f, 0.9f, 0.3f};
    EXPECT_TRUE(c.ToLinear().ToGamma() == c);
    // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4, about 0.21404; a plain power of 2.2 gives
    // about 0.2176 and would fail.
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).ToLinear().r, 0.21404f, 1e-4f);
    EXPECT_EQ(c.ToLinear().a, 0.3f);
}

} // namespace
} // namespace Platform
