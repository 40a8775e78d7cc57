// The render-scale controller: steps down under load only where that shortens frames, back up with
// headroom, holds in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/render/DynamicResolution.h"

namespace {

using Platform::DynamicResolution;
using Platform::DynamicResolutionSettings;

// Milliseconds a frame takes at a scale.
using FrameModel = std::function<float(float scale)>;

// Feeds frames for `seconds`; returns the lowest scale it went to.
float Feed(DynamicResolution& d, const FrameModel& frameMs, float seconds) {
    float lowest = d.Scale();
    for (float t = 0.0f; t < seconds;) {
        const float s = frameMs(d.Scale()) / 1000.0f;
        lowest = std::min(lowest, d.Update(s));
        t += s;
    }
    return lowest;
}

// Any scale below 1 pays 2.5 ms for the scaled target and its upscale.
float Upscale(float scale) { return scale < 0.999f ? 2.5f : 0.0f; }

TEST(DynamicResolution, GoesBelowFullResolutionOnlyWhileThatShortensFrames) {
    const struct {
        const char* what;
        FrameModel frameMs;
        float lowest, after; // scale reached, and where it is after 10 s
    } cases[] = {
        {"light: stays sharp", [](float s) { return 4.0f + 8.0f * s * s + Upscale(s); }, 1.0f, 1.0f},
        // 20 ms at 1; 15.5 ms at 0.75, inside the band: it stays there.
        {"bound by pixels", [](float s) { return 4.0f + 16.0f * s * s + Upscale(s); }, 0.75f, 0.75f},
        // 19 ms at 1 but 19.6 ms at 0.75: it tries once and goes back.
        {"bound by the CPU", [](float s) { return 18.0f + 1.0f * s * s + Upscale(s); }, 0.75f, 1.0f},
        // Heavy: a first step pays, further steps down to the floor keep paying.
        {"heavy", [](float s) { return 6.0f + 40.0f * s * s + Upscale(s); }, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        DynamicResolution d; // 0.5 .. 1, from 1, budget 1/60 s
        EXPECT_FLOAT_EQ(Feed(d, c.frameMs, 10.0f), c.lowest) << c.what;
        EXPECT_FLOAT_EQ(d.Scale(), c.after) << c.what;
    }
}

TEST(DynamicResolution, AfterAStepThatDidNotPayItHoldsThenTriesAgain) {
    DynamicResolutionSettings settings;
    settings.retrySeconds = 5.0f;
    DynamicResolution d(settings);
    const FrameModel cpuBound = [](float s) { return 19.0f + Upscale(s); };
    EXPECT_FLOAT_EQ(Feed(d, cpuBound, 1.2f), 0.75f); // one trial
    EXPECT_FLOAT_EQ(d.Scale(), 1.0f);
    EXPECT_FLOAT_EQ(d.Floor(), 1.0f);
    EXPECT_FLOAT_EQ(Feed(d, cpuBound, 4.0f), 1.0f) << "held";
    EXPECT_FLOAT_EQ(Feed(d, cpuBound, 2.0f), 0.75f) << "tried again after the hold";
    EXPECT_FLOAT_EQ(d.Scale(), 1.0f);

    // Once the load has gone, it climbs back from a lowered scale.
    DynamicResolution lowered(settings);
    Feed(lowered, [](float s) { return 4.0f + 16.0f * s * s + Upscale(s); }, 3.0f);
    EXPECT_FLOAT_EQ(lowered.Scale(), 0.75f);
    Feed(lowered, [](float) { return 8.0f; }, 5.0f);
    EXPECT_FLOAT_EQ(lowered.Scale(), 1.0f);
}

TEST(DynamicResolution, StallsAndNonsenseIntervalsAreIgnoredAndBoundsAreKept) {
    DynamicResolution d;
    EXPECT_FLOAT_EQ(d.Update(3.0f), 1.0f); // a breakpoint or a loading hitch
    EXPECT_FLOAT_EQ(d.Update(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Feed(d, [](float) { return 1000.0f / 60.0f; }, 10.0f), 1.0f);

    DynamicResolutionSettings odd;
    odd.minScale = 0.9f;
    odd.maxScale = 0.4f;  // below the minimum: taken as the minimum
    odd.startScale = 0.1f;
    odd.step = 0.0f;      // no step: the default one
    DynamicResolution clamped(odd);
    EXPECT_FLOAT_EQ(clamped.Scale(), 0.9f);
    EXPECT_FLOAT_EQ(Feed(clamped, [](float) { return 50.0f; }, 5.0f), 0.9f);
}

} // namespace
