#include <gtest/gtest.h>

#include "CarFixture.h"
#include "Vehicle/SoundFactory.h"
#include "Vehicle/SpeedStats.h"
#include "Vehicle/VehicleAudio2017.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/LoopLayers.h"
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
    ASSERT_EQ(SoundFactory::Instance(w.f.t.runtime), &factory);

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
    EXPECT_EQ(SoundFactory::Instance(w.f.t.runtime), &factory);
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

// A car with its engine source and sound component, like the car models build it.
struct SoundingCar {
    WithAudio w;
    AudioSource& engine = w.f.car->GetGameObject().AddComponent<AudioSource>();
    VehicleAudio2017& sound = w.f.car->GetGameObject().AddComponent<VehicleAudio2017>();

    SoundingCar() {
        engine.playOnCreate = false;
        engine.spatialBlend = 0.6f;
        sound.audioSource = &engine;
        sound.EngineSound = Tone("Engine", 1.0f);
        sound.gearShiftClip = Tone("GearShift", 0.35f);
    }
    // Drives at a speed for a while; counts the gear-shift clip's starts and the controller's upshifts.
    void Drive(float kmh, float seconds, int& shifts, int& upshifts) {
        AudioSource* gear = sound.gearSource.Get();
        for (int i = 0; i < int(seconds / 0.02f); ++i) {
            const int gearBefore = w.f.car->currentGear;
            const bool wasPlaying = gear && gear->IsPlaying();
            const float before = gear ? gear->Time() : 0.0f;
            w.f.Drive({0, 0, kmh / 3.6f}, 1);
            gear = sound.gearSource.Get();
            upshifts += w.f.car->currentGear > gearBefore;
            shifts += gear && gear->IsPlaying() && (!wasPlaying || gear->Time() < before);
        }
    }
};

// Watching the controller's gear: the clip starts once at every upshift and never on the way down.
TEST(VehicleAudio, TheGearShiftIsHeardAtEveryUpshiftOnly) {
    SoundingCar c;
    int shifts = 0, upshifts = 0;
    c.Drive(20.0f, 1.0f, shifts, upshifts);
    EXPECT_EQ(upshifts, 0);
    c.Drive(70.0f, 2.0f, shifts, upshifts); // 30 km/h to a gear: two up
    EXPECT_EQ(c.w.f.car->currentGear, 2);
    EXPECT_EQ(upshifts, 2);
    EXPECT_EQ(shifts, 2);
    c.Drive(10.0f, 2.0f, shifts, upshifts);
    EXPECT_EQ(c.w.f.car->currentGear, 0);
    EXPECT_EQ(shifts, 2);
    EXPECT_EQ(c.sound.gearSource->clip, c.sound.gearShiftClip);
}

// A layered engine: every layer runs from the start on its own source; the revs pick the speeds and
// pitch each layer to them, the throttle the load, and the gearbox's dip scales them all.
TEST(VehicleAudio, EngineLayersFollowTheRevsAndTheThrottle) {
    SoundingCar c;
    auto layers = std::make_shared<LoopLayers>();
    layers->layers = {{Tone("Idle", 1.0f), c.sound.PitchMin, 0.0f},
                      {Tone("Low", 1.0f), 0.8f, 1.0f},
                      {Tone("LowOff", 1.0f), 0.8f, 0.0f},
                      {Tone("High", 1.0f), 1.5f, 1.0f},
                      {Tone("HighOff", 1.0f), 1.5f, 0.0f}};
    layers->filter = std::make_shared<const AudioFilter>();
    c.sound.engineLayers = layers;
    c.w.f.t.Frames(2);
    const auto& sources = c.sound.LayerSources();
    ASSERT_EQ(sources.size(), 5u);
    EXPECT_EQ(sources[0].Get(), &c.engine);
    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sources[i]->IsPlaying());
        EXPECT_EQ(sources[i]->clip, layers->layers[i].clip);
        EXPECT_EQ(sources[i]->filter, layers->filter);
        EXPECT_EQ(sources[i]->spatialBlend, 0.6f);
    }
    auto volume = [&](size_t i) { return sources[i]->volume; };
    // At rest: idle alone, at its own pitch.
    EXPECT_NEAR(volume(0), 1.0f, 1e-5f);
    EXPECT_NEAR(sources[0]->pitch, 1.0f, 1e-3f);
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(volume(i), 0.0f);

    // Near the top of first gear on the throttle: the high on-load layer, pitched to the revs.
    c.w.f.car->throttleInput = 1.0f;
    int shifts = 0, upshifts = 0;
    c.Drive(27.0f, 1.5f, shifts, upshifts);
    EXPECT_GT(c.sound.EnginePitch(), 1.4f);
    EXPECT_NEAR(c.sound.EngineLoad(), 1.0f, 0.01f);
    EXPECT_GT(volume(3), 0.9f);
    EXPECT_LT(volume(4), 0.05f);
    EXPECT_NEAR(sources[3]->pitch, c.sound.EnginePitch() / 1.5f, 1e-5f);
    EXPECT_NEAR(sources[1]->pitch, c.sound.EnginePitch() / 0.8f, 1e-5f);

    // Braking at the same revs takes the load off.
    c.w.f.car->throttleInput = -1.0f;
    c.Drive(27.0f, 0.5f, shifts, upshifts);
    EXPECT_LT(c.sound.EngineLoad(), 0.05f);
    EXPECT_GT(volume(4), 0.9f);
    EXPECT_LT(volume(3), 0.1f);

    c.sound.SetEngineVolume(0.3f);
    c.Drive(27.0f, 0.02f, shifts, upshifts);
    float power = 0.0f;
    for (size_t i = 0; i < 5; ++i) power += volume(i) * volume(i);
    EXPECT_NEAR(std::sqrt(power), 0.3f, 1e-3f);
}

} // namespace
