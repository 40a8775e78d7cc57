/*
 * Plays short clips through AudioSource components on the silent backend and checks when they
 * stop, where they stand and which gains reach the mixer. The fixture installs an AudioSystem on a
 * test runtime; tests add sources, call Play and step frames, then read either the source or the
 * voice list the backend last received. That list reflects the latest frame, so a change to a
 * source, group or listener needs a frame before its gains can be checked. The last two tests
 * build their own runtime, to cover the choice of backend and the order of shutdown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Frames of a quarter second: sums of them are exact, so "after the clip's length" is unambiguous.
constexpr double Step = 0.25;

// 8000 mono samples at 8000 Hz last exactly one second, or four frames at pitch 1.
AudioClipPtr OneSecondClip() {
    return std::make_shared<const AudioClip>("Tone", 1, 8000, std::vector<float>(8000, 0.1f));
}

// Member order matters: the log capture exists before the runtime and system start, and the
// system, declared after the runtime, is destroyed before it.
class AudioSourceTest : public ::testing::Test {
protected:
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    std::unique_ptr<AudioSystem> audio = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
    AudioClipPtr clip = OneSecondClip();

    void SetUp() override { t.Load([](Scene&) {}, "Test", Step); }

    AudioSource& AddSource(const char* name = "Speaker") {
        auto& source = t.runtime.CreateObject(name).AddComponent<AudioSource>();
        source.clip = clip;
        return source;
    }
    // The cast holds because the fixture installs the Silent backend by name. With Auto the
    // backend could be of another type.
    const std::vector<VoiceState>& Voices() { return static_cast<SilentAudioBackend&>(audio->Backend()).LastVoices(); }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInRealTimeScaledByPitch) {
    struct Case {
        const char* what;
        float pitch;
        float timeScale;
        int framesToEnd; // quarter-second frames after Play until it stops
    };
    // Frames to the end are 1 s / pitch / 0.25 s, so pitch 0.5 gives 8. The time scale does not
    // enter into it.
    const Case cases[] = {
        {"pitch 1", 1.0f, 1.0f, 4},
        {"time scale 0 does not hold it", 1.0f, 0.0f, 4},
        {"pitch 2 halves it", 2.0f, 1.0f, 2},
        {"pitch 0.5 doubles it", 0.5f, 0.3f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.runtime.GetTime().SetTimeScale(c.timeScale);
        AudioSource& source = AddSource();
        source.pitch = c.pitch;
        source.Play();
        t.Frames(c.framesToEnd - 1, Step);
        EXPECT_TRUE(source.IsPlaying());
        // Time is a position in the clip, not time elapsed: at pitch 0.5, seven frames are 1.75 s
        // of real time but 0.875 s of clip.
        EXPECT_NEAR(source.Time(), (c.framesToEnd - 1) * Step * c.pitch, 1e-6);
        t.Frame(Step);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.Time(), 0.0f);
        // Clears the source away before the next row, with a frame run after the request, so the
        // cases do not play over one another.
        t.runtime.Destroy(source.GetGameObject());
        t.Frame(Step);
    }
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndKeepsPlaying) {
    AudioSource& source = AddSource();
    source.loop = true;
    source.Play();
    t.Frames(13, Step);
    EXPECT_TRUE(source.IsPlaying());
    // 13 frames are 3.25 s, three full passes and a quarter second into the fourth. The three
    // frames further down complete that pass.
    EXPECT_NEAR(source.Time(), 0.25, 1e-6);
    source.loop = false; // the current pass ends it
    t.Frames(3, Step);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayStartingInsideAFrameCountsFromTheNextFrame) {
    // Starts its source from within Update, and just once: the pointer is cleared afterwards, so
    // the sound is not restarted on later frames.
    struct Player : Component {
        AudioSource* source = nullptr;
        void Update() override {
            if (source && !source->IsPlaying()) source->Play();
            source = nullptr;
        }
    };
    AudioSource& source = AddSource();
    source.GetGameObject().AddComponent<Player>().source = &source;
    t.Frame(Step); // Play happens in this frame's Update
    // Had this frame been counted, Time would already be 0.25. A Play made between frames differs:
    // the whole next frame counts for it.
    EXPECT_EQ(source.Time(), 0.0f);
    t.Frame(Step);
    EXPECT_NEAR(source.Time(), Step, 1e-6);
}

TEST_F(AudioSourceTest, VolumeIsScaledByItsGroupAndMaster) {
    AudioSource& source = AddSource();
    source.volume = 0.5f;
    // The source keeps the group's address, so a group has to stay where it is while others, like
    // Finish below, are asked for.
    source.output = &audio->Group("Effects");
    audio->Group("Effects").SetVolume(0.5f);
    AudioSource& finish = AddSource("Finish");
    finish.output = &audio->Group("Finish");
    source.Play();
    finish.Play();
    t.Frame(Step);
    ASSERT_EQ(Voices().size(), 2u);
    // Source volume times group volume: 0.5 * 0.5 = 0.25. Voice 0 is the source created and
    // started first, voice 1 is finish.
    EXPECT_FLOAT_EQ(Voices()[0].gainLeft, 0.25f);
    EXPECT_FLOAT_EQ(Voices()[1].gainRight, 1.0f);

    audio->Master().SetVolume(0.5f);
    audio->Group("Finish").SetMuted(true);
    t.Frame(Step);
    // The master halves it once more, 0.5 * 0.5 * 0.5 = 0.125. A muted group's voice stays in the
    // list with zero gain, so index 1 is still valid.
    EXPECT_FLOAT_EQ(Voices()[0].gainRight, 0.125f);
    EXPECT_FLOAT_EQ(Voices()[1].gainLeft, 0.0f);
    EXPECT_EQ(&audio->Group("Master"), &audio->Master());
}

TEST_F(AudioSourceTest, SpatialSourceIsAttenuatedAndPannedFromTheListener) {
    t.runtime.CreateObject("Camera").AddComponent<AudioListener>();
    AudioSource& source = AddSource();
    source.spatialBlend = 1.0f;
    source.GetTransform().SetPosition({10.0f, 0.0f, 0.0f}); // to the listener's right
    source.Play();
    t.Frame(Step);
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_NEAR(Voices()[0].gainRight, 0.1f, 1e-5); // 1 m / 10 m
    EXPECT_LT(Voices()[0].gainLeft, 0.5f * Voices()[0].gainRight);

    // The source has not moved, yet at blend 0 both distance and direction drop out and the two
    // channels return to full gain.
    source.spatialBlend = 0.0f;
    t.Frame(Step);
    EXPECT_FLOAT_EQ(Voices()[0].gainLeft, 1.0f);
    EXPECT_FLOAT_EQ(Voices()[0].gainRight, 1.0f);
}

TEST_F(AudioSourceTest, PlayOnCreateStartsSourcesOfABuiltScene) {
    AudioClipPtr tone = clip;
    // The clip is assigned after AddComponent, so automatic play has to wait until the scene is
    // built. Engine leaves playOnCreate at its default, which must be on for this test.
    t.Load([tone](Scene& scene) {
        auto& loud = scene.CreateObject("Engine").AddComponent<AudioSource>();
        loud.clip = tone;
        auto& quiet = scene.CreateObject("Gear").AddComponent<AudioSource>();
        quiet.clip = tone;
        quiet.playOnCreate = false;
    }, "Built", Step);
    EXPECT_TRUE(t.runtime.Find("Engine")->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_FALSE(t.runtime.Find("Gear")->GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(AudioSourceTest, StopPauseAndDisableEndOrHoldTheVoice) {
    AudioSource& source = AddSource();
    source.Play();
    t.Frame(Step);
    source.Pause();
    t.Frames(2, Step);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_NEAR(source.Time(), Step, 1e-6);
    // A paused voice is still handed to the backend, marked as paused, whereas Stop further down
    // removes it from the list.
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_TRUE(Voices()[0].paused);
    source.UnPause();
    t.Frame(Step);
    // Playback resumes from the held position: 0.25 s before the pause plus one frame. The two
    // paused frames add nothing.
    EXPECT_NEAR(source.Time(), 2 * Step, 1e-6);

    source.Stop();
    t.Frame(Step);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Voices().empty());

    source.Play();
    source.GetGameObject().SetActive(false);
    t.Frame(Step);
    EXPECT_FALSE(source.IsPlaying());
    source.Play(); // inactive: refused with a warning
    EXPECT_FALSE(source.IsPlaying());
    // The single warning belongs to the refused Play; pausing, stopping and deactivating above
    // must log none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AudioSourceTest, SourceAddedAtRunTimeToAPoolObjectPlaysAtOnce) {
    GameObject& pool = t.runtime.CreateObject("SoundFactory");
    auto& first = pool.AddComponent<AudioSource>();
    auto& second = pool.AddComponent<AudioSource>();
    first.clip = clip;
    // 4000 samples at 8000 Hz are half a second, so after two frames this one has ended while its
    // neighbour on the same object is half way through.
    second.clip = AudioClipPtr(std::make_shared<const AudioClip>("Half", 1, 8000, std::vector<float>(4000, 0.1f)));
    first.Play();
    second.Play();
    EXPECT_FLOAT_EQ(second.ClipLength(), 0.5f);
    t.Frames(2, Step);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    t.runtime.Destroy(pool);
    t.Frame(Step);
    // Destroying the object has to end the first source's voice too, although its clip had time
    // left.
    EXPECT_TRUE(Voices().empty());
    EXPECT_EQ(audio->PlayingCount(), 0);
}

TEST(AudioBackendChoice, NoDeviceFallsBackToSilentWithOneInfoLine) {
    TestSupport::LogCapture log;
    // Has to be set before Install, where Auto picks its backend. The test expects SDL's dummy
    // driver to count as no device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestSupport::TestRuntime t;
    auto audio = AudioSystem::Install(t.runtime, AudioBackendKind::Auto);
    EXPECT_TRUE(audio->IsSilent());
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(AudioSystem::Of(t.runtime), audio.get());
    audio.reset();
    EXPECT_EQ(AudioSystem::Of(t.runtime), nullptr);
}

TEST(AudioBackendChoice, RuntimeShutdownDetachesTheSystem) {
    TestSupport::LogCapture log;
    // Held by pointer so that the runtime can be destroyed while the system is still alive, the
    // reverse of the fixture's order.
    auto t = std::make_unique<TestSupport::TestRuntime>();
    auto audio = AudioSystem::Install(t->runtime, AudioBackendKind::Silent);
    t->Load([](Scene& scene) {
        auto& s = scene.CreateObject("Speaker").AddComponent<AudioSource>();
        s.clip = OneSecondClip();
    });
    t.reset(); // the scene's sources go after the system let go of them
    // The system must cope with being destroyed after its runtime has gone; the error count covers
    // both steps.
    audio.reset();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
