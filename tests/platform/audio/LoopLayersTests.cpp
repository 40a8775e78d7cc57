// Crossfading a sound's loops by speed and load.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/LoopLayers.h"

namespace {

using namespace Platform;

// Idle alone at its speed (for either load), then two speeds each on and off load.
LoopLayers Engine() {
    LoopLayers set;
    set.layers = {{nullptr, 0.5f, 0.0f}, {nullptr, 1.0f, 1.0f}, {nullptr, 1.0f, 0.0f}, {nullptr, 2.0f, 1.0f}, {nullptr, 2.0f, 0.0f}};
    return set;
}

TEST(LoopLayers, CrossfadesTheNearestSpeedsAndLoadsAtEqualPower) {
    const LoopLayers engine = Engine();
    struct Case {
        const char* what;
        float speed, load;
        std::vector<float> gains;
    };
    const float half = std::sqrt(0.5f);
    const Case cases[] = {
        {"idle serves any load", 0.5f, 1.0f, {1, 0, 0, 0, 0}},
        {"below the lowest: the lowest alone", 0.3f, 0.0f, {1, 0, 0, 0, 0}},
        {"on a made speed, on load", 1.0f, 1.0f, {0, 1, 0, 0, 0}},
        {"half way between loads", 1.0f, 0.5f, {0, half, half, 0, 0}},
        {"half way between speeds on a log scale", std::sqrt(2.0f), 0.0f, {0, 0, half, 0, half}},
        {"above the highest: the highest alone", 3.0f, 1.0f, {0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> gains(5), pitches(5);
        engine.Mix(c.speed, c.load, gains, pitches);
        float power = 0.0f;
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(gains[i], c.gains[i], 1e-5f) << "layer " << i;
            EXPECT_FLOAT_EQ(pitches[i], c.speed / engine.layers[i].speed) << "layer " << i;
            power += gains[i] * gains[i];
        }
        EXPECT_NEAR(power, 1.0f, 1e-5f);
    }
    // Between idle and the first speed the idle fades out while the load picks on and off there.
    std::vector<float> gains(5), pitches(5);
    engine.Mix(0.7f, 0.25f, gains, pitches);
    EXPECT_GT(gains[0], 0.0f);
    EXPECT_GT(gains[2], gains[1]);
    EXPECT_EQ(gains[3] + gains[4], 0.0f);
}

} // namespace
