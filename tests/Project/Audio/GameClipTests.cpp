// The game's synthesised sounds: what each recipe makes, and how the scenes reach them through the
// runtime's clip registry.
#include <gtest/gtest.h>

#include <cmath>

#include "Content/Cars/CarModel.h"
#include "Content/Cars/Hatchback.h"
#include "Scripts/Audio/GameClips.h"
#include "Vehicle/VehicleAudio2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
namespace GameClips = Vordane::GameClips;

// Each row gives a clip's name and the shortest and longest length it may have. The loop makes
// every clip through the registry and scans its samples once for the peak and for values that are
// not finite.
TEST(GameClips, EveryClipIsMadeWithinItsLengthAndRange) {
    struct Expected {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Expected expected[] = {
        {"Engine", 0.5f, 2.0f},     {"GearShift", 0.1f, 0.6f}, {"Crash", 0.8f, 2.5f},  {"Skid", 1.0f, 3.0f},
        {"Horn", 0.5f, 2.0f},       {"Checkpoint", 0.3f, 1.5f}, {"Finish", 1.5f, 4.0f}, {"LevelLost", 1.0f, 3.5f},
        {"Alarm", 0.5f, 2.0f},      {"Click", 0.02f, 0.15f},   {"Coins", 0.3f, 1.5f},  {"Sting", 0.1f, 0.4f},
        {"CountdownBeep", 0.08f, 0.3f}, {"CountdownGo", 0.2f, 0.8f}, {"Landing", 0.2f, 0.8f},
    };
    // Equal counts make a recipe without a row here fail the test; a row without a recipe fails
    // below, where Get has to return a clip.
    ASSERT_EQ(std::size(expected), GameClips::Recipes().size());
    AudioClips clips;
    GameClips::Register(clips);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const AudioClipPtr clip = clips.Get(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), e.name);
        EXPECT_GE(clip->Length(), e.minSeconds);
        EXPECT_LE(clip->Length(), e.maxSeconds);
        float peak = 0.0f;
        // Tracked apart from the peak because std::max(peak, NaN) returns peak: a NaN sample would
        // leave the peak looking normal.
        bool finite = true;
        for (float s : clip->Samples()) {
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.05f); // audible, not a near-silent accident (made by loudness, a steady tone peaks low)
    }
}

TEST(GameClips, LoopsMeetThemselvesAtAZeroCrossing) {
    AudioClips clips;
    GameClips::Register(clips);
    int loops = 0;
    for (const GameClips::Recipe& recipe : GameClips::Recipes()) {
        if (!recipe.loop) continue;
        SCOPED_TRACE(recipe.name);
        ++loops;
        const AudioClipPtr clip = clips.Get(recipe.name);
        // Neighbours in the sample array are neighbours in time only with one channel; with two,
        // the steps below would compare left with right.
        ASSERT_TRUE(clip && clip->Channels() == 1 && clip->Frames() > 2);
        const auto& s = clip->Samples();
        const float first = s.front(), last = s.back();
        EXPECT_LT(std::fabs(first), 0.03f);
        EXPECT_LT(std::fabs(last), 0.03f);
        // The wrap is no bigger a step than the clip takes anywhere else.
        float largestStep = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // When the loop wraps, playback steps from the last sample to the first. With last 0.01
        // and first -0.02 that step is 0.03, which passes only if two neighbouring samples inside
        // the clip differ by at least as much.
        EXPECT_LE(std::fabs(first - last), largestStep);
    }
    // Without this count the test would pass with no recipe marked as a loop, since the body above
    // would be skipped each time.
    EXPECT_EQ(loops, 4);
}

// The car model takes its sounds from the runtime it is built in; without a registry it is silent.
TEST(GameClips, ACarGetsTheRuntimesSoundsAndNoneWithoutARegistry) {
    // Declared outside the loop so that the counts at the end cover both runs: a car built without
    // a registry must not log a warning or an error either.
    TestSupport::LogCapture log;
    for (const bool withClips : {true, false}) {
        SCOPED_TRACE(withClips ? "with the game's clips" : "without a registry");
        TestSupport::TestRuntime t;
        auto physics = PhysicsSystem::Install(t.runtime);
        auto sound = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
        // Installed before the scene is loaded, because the car picks up its clips while it is
        // being built.
        std::unique_ptr<AudioClips> clips = withClips ? GameClips::Install(t.runtime) : nullptr;
        GameObject* car = nullptr;
        t.Load([&](Scene& s) { car = Vordane::BuildCar(s, Vordane::HatchbackSpec(), Vordane::CarUse::Drive).root.Get(); });
        t.Frame();
        const auto* audio = car->GetComponent<VehicleAudio2017>();
        const auto* crash = car->GetTransform().Find("Sounds")->GetGameObject().GetComponent<AudioSource>();
        EXPECT_EQ(car->GetComponent<AudioSource>()->IsPlaying(), withClips); // the engine loop
        if (withClips) {
            ASSERT_TRUE(audio->EngineSound && audio->gearShiftClip && crash->clip);
            // Compares the pointers, so an equal copy of the clip would fail.
            EXPECT_EQ(audio->EngineSound, clips->Get(GameClips::Engine)); // made once, shared
            EXPECT_EQ(audio->gearShiftClip->Name(), GameClips::GearShift);
            EXPECT_EQ(crash->clip->Name(), GameClips::Crash);
        } else {
            EXPECT_FALSE(audio->EngineSound || audio->gearShiftClip || crash->clip);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
