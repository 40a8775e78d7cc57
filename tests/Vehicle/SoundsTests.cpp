#include <gtest/gtest.h>

#include "CarFixture.h"
#include "Vehicle/SoundFactory.h"
#include "Vehicle/SpeedStats.h"
#include "Vehicle/VehicleAudio2017.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"

namespace {

using namespace Platform;
using CarTest::FreeCar;

// The kit plays whatever clips the game gives it; plain tones of a known length stand in for them.
AudioClipPtr Tone(const char* name, float seconds) {
    return std::make_shared<const AudioClip>(name, 1, 8000, std::vector<float>(size_t(seconds * 8000), 0.1f));
}

struct WithAudio {
    TestSupport::LogCapture quiet;
    FreeCar f;
    std::unique_ptr<AudioSystem> audio = AudioSystem::Install(f.t.runtime, AudioBackendKind::Silent);
};

TEST(SoundFactory, GrowsByOnePerBusyClipAndReturnsSourcesInRealTime) {
    WithAudio w;
    GameObject& go = w.f.t.runtime.CreateObject("Sounds");
    go.AddComponent<AudioSource>().playOnCreate = false;
    auto& factory = go.AddComponent<SoundFactory>();
    factory._defaultMixer = &w.audio->Group("Effects");
    factory._finishMixer = &w.audio->Group("Finish");
    ASSERT_EQ(SoundFactory::Instance.Get(), &factory);

    const AudioClipPtr chime = Tone("Checkpoint", 0.9f);
    factory.PlayAudio(chime, false);
    factory.PlayAudio(Tone("Finish", 2.6f), true); // the one idle source is taken
    EXPECT_EQ(factory.PoolSize(), 2u);
    EXPECT_EQ(factory.ActiveCount(), 2u);
    std::vector<AudioSource*> sources;
    go.GetComponents<AudioSource>(sources);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->output, factory._defaultMixer);
    EXPECT_EQ(sources[1]->output, factory._finishMixer);

    // A stopped game clock does not hold the sources back.
    w.f.t.runtime.GetTime().SetTimeScale(0.0f);
    const int frames = int(chime->Length() / 0.02f) + 3;
    w.f.t.Frames(frames, 0.02);
    EXPECT_GE(factory.AvailableCount(), 1u);
    factory.PlayAudio(chime, false);
    EXPECT_EQ(factory.PoolSize(), 2u); // reused, not grown

    // A second factory removes itself.
    auto& second = w.f.t.runtime.CreateObject("MoreSounds").AddComponent<SoundFactory>();
    w.f.t.Frame(0.02);
    EXPECT_EQ(SoundFactory::Instance.Get(), &factory);
    EXPECT_EQ(w.f.t.runtime.Find("MoreSounds")->GetComponent<SoundFactory>(), nullptr);
    (void)second;
}

TEST(SpeedStats, RoundsHalvesToEvenAndShowsTheEngineSpeed) {
    struct Case {
        float kmh;
        int shown;
    };
    for (const Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{12.49f, 12}, Case{0.5f, 0}, Case{99.6f, 100}})
        EXPECT_EQ(SpeedStats::RoundSpeed(c.kmh), c.shown) << c.kmh;

    FreeCar f;
    GameObject& canvas = Ui::CreateCanvas(*f.t.runtime.ActiveScene(), "Hud");
    Ui::Label& label = Ui::CreateLabel(canvas, "Speed", "");
    auto& stats = f.t.runtime.CreateObject("Stats").AddComponent<SpeedStats>();
    stats._speedTemplate = "{0} km/h";
    stats._speedText = &label;
    f.Drive({0, 5, 10}, 3); // the vertical part is not shown
    EXPECT_EQ(label.Text(), "36 km/h");
}

TEST(VehicleAudio, CrashSoundAboveTheThresholdOnly) {
    WithAudio w;
    GameObject& car = w.f.car->GetGameObject();
    auto& engine = car.AddComponent<AudioSource>();
    auto& crash = w.f.t.runtime.CreateObject("Crash", &car.GetTransform()).AddComponent<AudioSource>();
    crash.playOnCreate = false;
    crash.clip = Tone("Crash", 1.6f);
    auto& sound = car.AddComponent<VehicleAudio2017>();
    sound.audioSource = &engine;
    sound.EngineSound = Tone("Engine", 1.0f);
    sound.crashSound = &crash;
    w.f.t.Frames(2);
    EXPECT_TRUE(engine.IsPlaying());

    Collision hit;
    hit.relativeVelocity = {0, 0, 10.0f};
    sound.OnCollisionEnter(hit);
    EXPECT_FALSE(crash.IsPlaying());
    hit.relativeVelocity = {0, 0, 10.1f};
    sound.OnCollisionEnter(hit);
    EXPECT_TRUE(crash.IsPlaying());
    // Revs move the engine pitch between its bounds.
    w.f.car->Revs = 1.0f;
    EXPECT_NEAR(sound.EnginePitch(), sound.PitchMax, 1e-5f);
    w.f.car->Revs = 0.0f;
    EXPECT_NEAR(sound.EnginePitch(), sound.PitchMin, 1e-5f);
    EXPECT_NEAR(engine.pitch, sound.PitchMin, 0.05f); // at rest, as the last frame left it
}

} // namespace
