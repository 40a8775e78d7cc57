/*
 * Checks the game's clips by their samples: length, level, and whether the looped ones join up end
 * to start. The first two tests fetch clips by name through AudioClips and measure them, one from
 * a table of expected lengths, the other from the recipes' own loop flag. The last looks at the
 * registry itself, including a name it does not know.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/GameClips.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

TEST(GameClips, EveryClipIsMadeWithinItsLengthAndRange) {
    struct Expected {
        const char* name;
        float minSeconds, maxSeconds;
    };
    // Allowed ranges in seconds, not exact lengths, so a clip can be retuned without touching the
    // table.
    const Expected expected[] = {
        {"Engine", 0.5f, 2.0f},     {"GearShift", 0.1f, 0.6f}, {"Crash", 0.8f, 2.5f},  {"Skid", 1.0f, 3.0f},
        {"Horn", 0.5f, 2.0f},       {"Checkpoint", 0.3f, 1.5f}, {"Finish", 1.5f, 4.0f}, {"LevelLost", 1.0f, 3.5f},
        {"Alarm", 0.5f, 2.0f},      {"Click", 0.02f, 0.15f},   {"Coins", 0.3f, 1.5f},
    };
    // A recipe added or removed without its row here fails at once, instead of going unmeasured.
    ASSERT_EQ(std::size(expected), GameClips::Recipes().size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const AudioClipPtr clip = AudioClips::Get(e.name);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->Length(), e.minSeconds);
        EXPECT_LE(clip->Length(), e.maxSeconds);
        float peak = 0.0f;
        bool finite = true;
        for (float s : clip->Samples()) {
            // Tracked apart from the peak, because std::max with a NaN as second argument returns
            // the first, and a NaN sample would leave the peak looking normal.
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f); // audible, not a near-silent accident
    }
}

TEST(GameClips, LoopsMeetThemselvesAtAZeroCrossing) {
    int loops = 0;
    for (const GameClips::Recipe& recipe : GameClips::Recipes()) {
        if (!recipe.loop) continue;
        SCOPED_TRACE(recipe.name);
        ++loops;
        const AudioClipPtr clip = AudioClips::Get(recipe.name);
        // With one channel the front and back samples are neighbours in time when the loop wraps;
        // in stereo they would belong to different channels.
        ASSERT_TRUE(clip && clip->Channels() == 1 && clip->Frames() > 2);
        const auto& s = clip->Samples();
        const float first = s.front(), last = s.back();
        EXPECT_LT(std::fabs(first), 0.03f);
        EXPECT_LT(std::fabs(last), 0.03f);
        // The wrap is no bigger a step than the clip takes anywhere else.
        float largestStep = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // Ends of 0.02 and -0.02 pass the limits above but make a step of 0.04, which is accepted
        // only if the clip itself steps that far somewhere.
        EXPECT_LE(std::fabs(first - last), largestStep);
    }
    // Guards the filter above: a recipe that lost its loop flag would otherwise just be skipped.
    EXPECT_EQ(loops, 4);
}

TEST(GameClips, RegistryServesGameAndRegisteredClipsByName) {
    TestSupport::LogCapture log;
    EXPECT_TRUE(AudioClips::Has("Crash"));
    EXPECT_EQ(AudioClips::Get("Crash"), AudioClips::Get("Crash"));
    AudioClips::Register(std::make_shared<const AudioClip>("Beep", 1, 22050, std::vector<float>(100, 0.0f)));
    EXPECT_EQ(AudioClips::Get("Beep")->SampleRate(), 22050);
    EXPECT_EQ(AudioClips::Get("NoSuchClip"), nullptr);
    // A clip with bad data is logged and stays empty instead of failing later in the mixer.
    const AudioClip bad("Odd", 2, 44100, std::vector<float>(3, 0.0f));
    EXPECT_TRUE(bad.Empty());
    // The unknown name accounts for the one warning, and the clip whose three samples do not fill
    // whole stereo frames for the one error.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
