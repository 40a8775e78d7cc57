// The measurements clips are levelled by and mixes are checked with: BS.1770 loudness and band shares.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioMeasure.h"
#include "platform/audio/ClipSynth.h"

namespace {

using namespace Platform;

constexpr int Rate = 48000;

std::vector<float> Sine(double hz, float amplitude, double seconds, int channels = 1, int rate = Rate) {
    std::vector<float> out(size_t(seconds * rate) * size_t(channels));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * float(std::sin(Synth::TwoPi * hz * double(i / size_t(channels)) / rate));
    return out;
}

TEST(Measure, LoudnessOfTonesMatchesTheStandardsReferences) {
    struct Case {
        const char* what;
        std::vector<float> samples;
        int channels, rate;
        double lufs;
    };
    std::vector<float> gapped = Sine(1000.0, 0.125f, 2.0, 2);
    gapped.resize(gapped.size() * 2, 0.0f); // two seconds of silence after: gated out
    const Case cases[] = {
        // BS.1770's calibration: a 1 kHz sine at -18 dBFS in both channels reads -18 LUFS.
        {"stereo 1 kHz at -18 dBFS", Sine(1000.0, 0.125f, 2.0, 2), 2, Rate, -18.0},
        {"the same at 44.1 kHz", Sine(1000.0, 0.125f, 2.0, 2, 44100), 2, 44100, -18.0},
        {"mono plays on both speakers", Sine(1000.0, 0.125f, 2.0), 1, Rate, -18.0},
        {"silence after it is gated out", gapped, 2, Rate, -18.4}, // bar the blocks across the end
        // K-weighting: the head's shelf lifts 8 kHz by 3.2 dB over 1 kHz, and a 20 Hz rumble counts for little.
        {"8 kHz is weighted up", Sine(8000.0, 0.125f, 2.0), 1, Rate, -14.8},
        {"20 Hz is weighted down", Sine(20.0, 0.125f, 2.0), 1, Rate, -31.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Measure::Loudness(c.samples, c.channels, c.rate), c.lufs, c.lufs < -25.0 ? 3.0 : 0.3);
    }
    EXPECT_EQ(Measure::Loudness(std::vector<float>(Rate, 0.0f), 1, Rate), Measure::SilentLoudness);
    // A click is shorter than a block and counts as a block with silence round it.
    EXPECT_NEAR(Measure::Loudness(Sine(1000.0, 0.125f, 0.1), 1, Rate), -18.0 - 6.0, 0.5);
}

TEST(Measure, ShareOfEnergyAboveAFrequency) {
    std::vector<float> low = Sine(100.0, 0.5f, 1.0), high = Sine(2000.0, 0.5f, 1.0), both(low.size());
    for (size_t i = 0; i < both.size(); ++i) both[i] = low[i] + high[i];
    EXPECT_LT(Measure::ShareAbove(low, 1, Rate, 500.0), 0.01);
    EXPECT_GT(Measure::ShareAbove(high, 1, Rate, 500.0), 0.99);
    EXPECT_NEAR(Measure::ShareAbove(both, 1, Rate, 500.0), 0.5, 0.02);
    EXPECT_EQ(Measure::ShareAbove(std::vector<float>(100, 0.0f), 1, Rate, 500.0), 0.0);
}

} // namespace
