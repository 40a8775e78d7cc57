// The render-scale controller: steps down under load, back up with headroom, holds in between.
#include <gtest/gtest.h>

#include "platform/render/DynamicResolution.h"

namespace {

using Platform::DynamicResolution;
using Platform::DynamicResolutionSettings;

float Frames(DynamicResolution& d, float frameSeconds, float forSeconds) {
    float scale = d.Scale();
    for (float t = 0.0f; t < forSeconds; t += frameSeconds) scale = d.Update(frameSeconds);
    return scale;
}

TEST(DynamicResolution, StepsDownWhenSlowUpWhenFastAndHoldsInTheBand) {
    DynamicResolution d; // 0.5 .. 1, from 0.7, budget 1/60 s
    const struct {
        float frameMs, seconds, expected;
    } steps[] = {
        {25.0f, 0.55f, 0.65f}, // one decision after half a second
        {25.0f, 10.0f, 0.5f},  // keeps going down to the floor, never below
        {16.5f, 5.0f, 0.5f},   // inside the band: stays
        {10.0f, 0.55f, 0.55f}, // headroom: one step up
        {5.0f, 10.0f, 1.0f},   // up to the ceiling
    };
    for (const auto& s : steps) EXPECT_FLOAT_EQ(Frames(d, s.frameMs / 1000.0f, s.seconds), s.expected) << s.frameMs;
}

TEST(DynamicResolution, StallsAndNonsenseIntervalsAreIgnoredAndBoundsAreKept) {
    DynamicResolution d;
    EXPECT_FLOAT_EQ(d.Update(3.0f), 0.7f); // a breakpoint or a loading hitch
    EXPECT_FLOAT_EQ(d.Update(-1.0f), 0.7f);
    EXPECT_FLOAT_EQ(Frames(d, 1.0f / 60.0f, 10.0f), 0.7f);

    DynamicResolutionSettings odd;
    odd.minScale = 0.9f;
    odd.maxScale = 0.4f;  // below the minimum: taken as the minimum
    odd.startScale = 0.1f;
    DynamicResolution clamped(odd);
    EXPECT_FLOAT_EQ(clamped.Scale(), 0.9f);
    EXPECT_FLOAT_EQ(Frames(clamped, 0.05f, 5.0f), 0.9f);
}

} // namespace
