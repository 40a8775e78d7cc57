// The clip registry: recipes made once on first use, ready clips, and its life as a runtime service.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

int g_made = 0;

AudioClip MakeTone() {
    ++g_made;
    return AudioClip("Tone", 1, 8000, std::vector<float>(800, 0.25f));
}

AudioClipPtr Ready(const char* name, int rate) {
    return std::make_shared<const AudioClip>(name, 1, rate, std::vector<float>(100, 0.0f));
}

TEST(AudioClips, RecipesAreMadeOnceOnFirstUseAndNamesCanBeReplaced) {
    TestSupport::LogCapture log;
    g_made = 0;
    AudioClips clips;
    clips.Register("Tone", MakeTone);
    clips.Register(Ready("Beep", 22050));
    EXPECT_EQ(g_made, 0);
    EXPECT_TRUE(clips.Has("Tone"));
    const AudioClipPtr tone = clips.Get("Tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->Frames(), 800);
    EXPECT_EQ(clips.Get("Tone"), tone); // shared, not made again
    EXPECT_EQ(g_made, 1);
    EXPECT_EQ(clips.Get("Beep")->SampleRate(), 22050);
    EXPECT_EQ(clips.Names(), (std::vector<std::string>{"Tone", "Beep"}));

    // Either kind replaces the other under the same name, in place.
    clips.Register(Ready("Tone", 11025));
    EXPECT_EQ(clips.Get("Tone")->SampleRate(), 11025);
    clips.Register("Beep", MakeTone);
    clips.Preload();
    EXPECT_EQ(g_made, 2);
    EXPECT_EQ(clips.Names(), (std::vector<std::string>{"Tone", "Beep"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    EXPECT_EQ(clips.Get("NoSuchClip"), nullptr);
    EXPECT_FALSE(clips.Has("NoSuchClip"));
    clips.Register(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(AudioClips, AServiceOfItsRuntimeUntilDestroyedOrShutDown) {
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    EXPECT_EQ(AudioClips::Get(t.runtime, "Beep"), nullptr); // no registry: silently none
    auto clips = AudioClips::Install(t.runtime);
    clips->Register(Ready("Beep", 8000));
    EXPECT_EQ(AudioClips::Of(t.runtime), clips.get());
    EXPECT_EQ(AudioClips::Get(t.runtime, "Beep"), clips->Get("Beep"));
    clips.reset();
    EXPECT_EQ(AudioClips::Of(t.runtime), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // A runtime that goes first leaves the registry detached, not dangling.
    auto other = std::make_unique<TestSupport::TestRuntime>();
    auto survivor = AudioClips::Install(other->runtime);
    other.reset();
    survivor->Register(Ready("Beep", 8000));
    EXPECT_TRUE(survivor->Get("Beep"));
    survivor.reset();
}

// Recipes make their clips at the rate the runtime's audio plays, unless the registry is told one.
TEST(AudioClips, RecipesAreMadeAtTheAudioSystemsRate) {
    TestSupport::TestRuntime t;
    AudioSettings settings;
    settings.backend = AudioBackendKind::Silent;
    settings.sampleRate = 44100;
    auto audio = AudioSystem::Install(t.runtime, settings);
    auto clips = AudioClips::Install(t.runtime);
    auto tone = [](int rate) { return AudioClip("Tone", 1, rate, std::vector<float>(size_t(rate) / 10, 0.1f)); };
    clips->Register("Tone", tone);
    clips->Register("Fixed", tone);
    EXPECT_EQ(clips->Get("Tone")->SampleRate(), 44100);
    EXPECT_FLOAT_EQ(clips->Get("Tone")->Length(), 0.1f);
    clips->SetSampleRate(22050);
    EXPECT_EQ(clips->Get("Fixed")->SampleRate(), 22050);
    EXPECT_EQ(AudioClips().SampleRate(), 48000); // no runtime, no audio: the default
    // A layered form is made from the registry's clips on first use, and none is quietly none.
    clips->RegisterLayers("Tone", [](AudioClips& registry) {
        LoopLayers layers;
        layers.layers.push_back({registry.Get("Tone"), 1.0f, 1.0f});
        return layers;
    });
    ASSERT_TRUE(AudioClips::Layers(t.runtime, "Tone"));
    EXPECT_EQ(AudioClips::Layers(t.runtime, "Tone")->layers[0].clip, clips->Get("Tone"));
    EXPECT_EQ(clips->Layers("Fixed"), nullptr);
}

// A clip with bad data is logged and stays empty instead of failing later in the mixer.
TEST(AudioClip, BadDataIsLoggedAndGivesAnEmptyClip) {
    TestSupport::LogCapture log;
    const AudioClip bad("Odd", 2, 44100, std::vector<float>(3, 0.0f));
    EXPECT_TRUE(bad.Empty());
    EXPECT_EQ(bad.Name(), "Odd");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
