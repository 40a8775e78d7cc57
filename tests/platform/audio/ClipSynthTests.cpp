// The synthesiser's helpers that clips depend on for being repeatable and click-free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMeasure.h"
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

namespace {

using namespace Platform::Synth;

// A crash-like burst is far peakier than its loudness: levelling it limits the peaks under the ceiling
// and still reaches the loudness; a looped burst is limited round its wrap, so the loop still meets
// itself.
TEST(ClipSynth, LoudnessNormalisingLimitsPeaksAndKeepsLoopsWhole) {
    constexpr int Rate = DefaultRate;
    Rng rng(5);
    Buffer burst(Rate);
    for (size_t i = 0; i < burst.size(); ++i) burst[i] = 0.05f * rng.Bipolar() * (i % 12000 < 200 ? 20.0f : 1.0f);
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "one-shot");
        Buffer b = burst;
        const double reached = NormalizeLoudness(b, 1, Rate, -10.0, 0.9f, loop);
        EXPECT_NEAR(reached, -10.0, 0.5);
        EXPECT_NEAR(Platform::Measure::Loudness(b, 1, Rate), reached, 1e-6);
        EXPECT_LE(Platform::Measure::Peak(b), 0.9f + 1e-6f);
        // The gain on the two sides of the wrap, with the peak at the very start: alike for a loop,
        // where a one-shot's end is left alone.
        auto gain = [&](size_t from, size_t to) {
            double made = 0.0, raw = 0.0;
            for (size_t i = from; i < to; ++i) made += std::fabs(b[i]), raw += std::fabs(burst[i]);
            return made / raw;
        };
        const double ratio = gain(b.size() - 1, b.size()) / gain(0, 1);
        if (loop)
            EXPECT_NEAR(ratio, 1.0, 0.05);
        else
            EXPECT_GT(ratio, 1.5);
    }
}

} // namespace
