// The synthesiser's helpers that clips depend on for being repeatable and click-free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/ClipSynth.h"

namespace {

using namespace Platform::Synth;

TEST(ClipSynth, NoiseIsTheSameForASeedAndStaysInRange) {
    Rng a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Uniform();
        EXPECT_EQ(x, b.Uniform());
        differs = differs || x != c.Uniform();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
    }
    EXPECT_TRUE(differs);
}

// Filtered noise cut into a loop: the cross-fade hides the seam and the rotation puts the wrap on a
// quiet zero crossing, so the last sample runs into the first like any other pair.
TEST(ClipSynth, ASeamlessLoopWrapsNoHarderThanItSteps) {
    constexpr int Rate = DefaultRate;
    constexpr size_t Loop = Rate / 4, Fade = Rate / 40;
    Rng rng(3);
    Svf band(Rate, 900.0f, 0.7f);
    Buffer raw(Loop + Fade);
    for (float& x : raw) x = band.Band(rng.Bipolar());
    Buffer loop = SeamlessLoop(raw, Loop, Fade);
    ASSERT_EQ(loop.size(), Loop);
    Normalize(loop, 0.9f);
    RotateToZeroCrossing(loop);

    float peak = 0.0f, largestStep = 0.0f;
    for (size_t i = 0; i < loop.size(); ++i) {
        peak = std::max(peak, std::fabs(loop[i]));
        if (i > 0) largestStep = std::max(largestStep, std::fabs(loop[i] - loop[i - 1]));
    }
    EXPECT_NEAR(peak, 0.9f, 1e-5f);
    EXPECT_NE(loop.back() < 0.0f, loop.front() < 0.0f);
    EXPECT_LE(std::fabs(loop.front() - loop.back()), largestStep);
    EXPECT_LT(std::fabs(loop.front()) + std::fabs(loop.back()), 0.05f);
}

} // namespace
