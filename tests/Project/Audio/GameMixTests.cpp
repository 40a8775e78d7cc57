// The game's sounds as a player hears them: each clip at its level, the loudest moments under full
// scale, the engine where a phone speaker plays, and the gearbox heard at every upshift. Measured on
// what the silent backend records, the same mix a device would play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Project/Cars/ProvingGround.h"
#include "Content/Cars/Hatchback.h"
#include "Content/City/CityScene.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Audio/GameClips.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleAudio2017.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMeasure.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiSystem.h"
#include "Project/CityRun.h"
#include "support/TempFolder.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
namespace GameClips = Vordane::GameClips;
namespace fs = std::filesystem;

// The loudness a clip is heard at: the engine's layers through the engine's resonances.
double HeardLoudness(const AudioClip& clip) {
    std::vector<float> heard = clip.Samples();
    for (const GameClips::EngineLayer& layer : GameClips::EngineLayers())
        if (clip.Name() == layer.clip) GameClips::EngineBody().Apply(heard, clip.Channels(), clip.SampleRate());
    return Measure::Loudness(heard, clip.Channels(), clip.SampleRate());
}

TEST(GameClips, EveryClipIsMadeToItsLoudnessAtTheDevicesRate) {
    for (const int rate : {48000, 44100}) {
        SCOPED_TRACE(rate);
        AudioClips clips;
        clips.SetSampleRate(rate);
        GameClips::Register(clips);
        for (const auto recipes : {GameClips::Recipes(), GameClips::EngineLayerRecipes()})
            for (const GameClips::Recipe& r : recipes) {
                SCOPED_TRACE(r.name);
                const AudioClipPtr clip = clips.Get(r.name);
                ASSERT_TRUE(clip);
                EXPECT_EQ(clip->SampleRate(), rate);
                EXPECT_NEAR(HeardLoudness(*clip), r.loudness, 3.0);
                EXPECT_LE(Measure::Peak(clip->Samples()), 1.0f);
            }
    }
    // The order of the mix: a crash at least as loud as the horn, the horn over the engine at its
    // loudest, and every interface sound under the engine at idle.
    auto level = [](const char* name) { return GameClips::Find(name)->loudness; };
    EXPECT_GE(level(GameClips::Crash), level(GameClips::Horn));
    for (const char* engine : {GameClips::Engine, GameClips::EngineLow, GameClips::EngineMid, GameClips::EngineHigh})
        EXPECT_GT(level(GameClips::Horn), level(engine)) << engine;
    for (const char* ui : {GameClips::Checkpoint, GameClips::Coins, GameClips::Click, GameClips::Finish,
                           GameClips::LevelLost, GameClips::Alarm})
        EXPECT_GT(level(GameClips::Engine), level(ui)) << ui;
}

// Engine (on the throttle at the top of its revs), skid, horn and a crash all at once at full volume:
// their sum goes far over full scale, the recording stays under it with not one clipped sample.
TEST(GameMix, FourVoicesAtFullVolumeStayUnderFullScale) {
    TestSupport::LogCapture quiet;
    TestSupport::TestRuntime t;
    auto audio = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
    auto clips = GameClips::Install(t.runtime);
    const LoopLayersPtr engine = clips->Layers(GameClips::Engine);
    ASSERT_TRUE(engine);
    TestSupport::TempFolder wav("vordane-mix");
    ASSERT_TRUE(audio->StartRecording(wav.Path("mix.wav")));
    std::vector<float> sum(size_t(audio->SampleRate()) * 3 / 2, 0.0f); // the plain sum, for comparison
    t.Load([&](Scene& s) {
        for (const char* name : {GameClips::EngineHigh, GameClips::Skid, GameClips::Horn, GameClips::Crash}) {
            auto& source = s.CreateObject(name).AddComponent<AudioSource>();
            source.clip = clips->Get(name);
            source.loop = name != std::string_view(GameClips::Crash);
            if (name == std::string_view(GameClips::EngineHigh)) source.filter = engine->filter;
            std::vector<float> heard = source.clip->Samples();
            if (source.filter) source.filter->Apply(heard, 1, audio->SampleRate());
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += source.loop || i < heard.size() ? heard[i % heard.size()] : 0.0f;
        }
    });
    t.Frames(90);
    ASSERT_TRUE(audio->StopRecording());
    EXPECT_GT(Measure::Peak(sum), 1.5f);

    const std::optional<AudioClip> mix = ReadWav(wav.Path("mix.wav"));
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->Frames(), audio->SampleRate() * 91 / 60);
    int clipped = 0;
    for (float s : mix->Samples()) clipped += std::fabs(s) >= 32767.0f / 32768.0f;
    EXPECT_EQ(clipped, 0);
    EXPECT_LT(Measure::Peak(mix->Samples()), 0.9f);
    EXPECT_GT(Measure::Loudness(mix->Samples(), 2, mix->SampleRate()), -12.0); // loud, not turned down to fit
}

// The hatchback idling on flat ground, as recorded: with its energy where phone speakers start (500 Hz)
// rather than in a rumble they cannot play. A one-loop engine resampled to idle had 1 % there.
TEST(GameMix, TheIdlingEngineIsHeardWherePhonesPlay) {
    CarsTest::ProvingGround ground(Vordane::HatchbackSpec());
    TestSupport::TempFolder wav("vordane-mix");
    ASSERT_TRUE(ground.audio->StartRecording(wav.Path("mix.wav")));
    ground.Run(1.0f);
    ASSERT_TRUE(ground.audio->StopRecording());
    const std::optional<AudioClip> mix = ReadWav(wav.Path("mix.wav"));
    ASSERT_TRUE(mix);
    EXPECT_LT(ground.car->Revs, 0.01f);
    EXPECT_GT(Measure::ShareAbove(mix->Samples(), 2, mix->SampleRate(), 500.0), 0.3);
    EXPECT_GT(Measure::Loudness(mix->Samples(), 2, mix->SampleRate()), -30.0);
}

// On the throttle the engine is louder and brighter than off it, at every speed it was made at and
// between them; and what changes with the revs is more than a resampling of one sound.
TEST(GameMix, OnLoadTheEngineIsLouderAndBrighterThanOffLoad) {
    AudioClips clips;
    GameClips::Register(clips);
    const LoopLayersPtr engine = clips.Layers(GameClips::Engine);
    ASSERT_TRUE(engine);
    auto play = [&](float speed, float load) {
        Mixer mixer(48000);
        std::vector<float> gains(engine->layers.size()), pitches(gains.size());
        engine->Mix(speed, load, gains, pitches);
        for (size_t i = 0; i < gains.size(); ++i) {
            MixCommand start;
            start.type = MixCommand::Type::Start;
            start.voice = uint16_t(i);
            start.clip = engine->layers[i].clip.get();
            start.filter = engine->filter.get();
            start.pitch = pitches[i];
            start.gainLeft = start.gainRight = gains[i];
            start.loop = true;
            mixer.Apply(start);
        }
        std::vector<float> out(2 * 48000);
        for (int at = 0; at < 48000; at += 480) mixer.Render(out.data() + 2 * at, 480);
        return out;
    };
    for (const float speed : {0.75f, 0.9f, 1.1f, 1.3f, 1.55f, 1.7f}) {
        SCOPED_TRACE(speed);
        const std::vector<float> on = play(speed, 1.0f), off = play(speed, 0.0f);
        EXPECT_GT(Measure::Loudness(on, 2, 48000), Measure::Loudness(off, 2, 48000) + 3.0);
        EXPECT_GT(Measure::ShareAbove(on, 2, 48000, 1000.0), 1.5 * Measure::ShareAbove(off, 2, 48000, 1000.0));
    }
    // Were the top of the revs only the idle sped up, its spectrum would be the idle's stretched by the
    // pitch ratio: the share above f at the top the idle's share above f / ratio.
    const float top = 1.7f, idle = GameClips::EngineLayers().front().speed;
    const std::vector<float> high = play(top, 1.0f), low = play(idle, 1.0f);
    const double stretched = Measure::ShareAbove(low, 2, 48000, 1000.0 * idle / top);
    EXPECT_GT(std::fabs(Measure::ShareAbove(high, 2, 48000, 1000.0) - stretched), 0.15);
}

// The city, headless, throttle held from rest to 100 km/h: every upshift of the gearbox is heard.
TEST(GameMix, TheGearShiftIsHeardAtEachUpshiftOfACityRun) {
    TestSupport::CityRun city(0, TestSupport::CityRun::EmptyStreets);
    VehicleController2017& car = city.Car();
    auto* sound = car.GetComponent<VehicleAudio2017>();
    ASSERT_NE(sound, nullptr);
    city.input.SetAxis("Vertical", 1.0f);
    int upshifts = 0, shifts = 0;
    float top = 0.0f;
    for (int frame = 0; frame < 50 * 40 && top < 100.0f; ++frame) {
        AudioSource* gear = sound->gearSource.Get();
        const int gearBefore = car.currentGear;
        const bool wasPlaying = gear && gear->IsPlaying();
        const float before = gear ? gear->Time() : 0.0f;
        city.Seconds(TestSupport::CityRun::Step);
        upshifts += car.currentGear > gearBefore;
        shifts += gear && gear->IsPlaying() && (!wasPlaying || gear->Time() < before);
        top = std::max(top, car.CurrentSpeed());
    }
    EXPECT_GE(top, 100.0f);
    EXPECT_GE(upshifts, 3);
    EXPECT_EQ(shifts, upshifts);
}

} // namespace
