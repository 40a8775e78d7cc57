// Every event a player should hear, heard: each event's clip through the real mixer at its level, and
// the garage, the countdown, the career's checkpoints, hits and results and the tyres playing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Career/CheckpointManager.h"
#include "Career/ParkingManager.h"
#include "Project/Career/CareerRun.h"
#include "Project/Garage/GarageRun.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Wallet/Wallet.h"
#include "Vehicle/SoundFactory.h"
#include "Vehicle/VehicleAudio2017.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMeasure.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/WavFile.h"
#include "support/TempFolder.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
namespace GameClips = Vordane::GameClips;
namespace fs = std::filesystem;

// Records the runtime's mix while `during` runs; the loudness of what was recorded (LUFS).
template <class F>
double RecordedLoudness(const Runtime& runtime, F&& during) {
    AudioSystem* audio = AudioSystem::Of(runtime);
    TestSupport::TempFolder wav("vordane-events");
    if (!audio || !audio->StartRecording(wav.Path("mix.wav"))) return Measure::SilentLoudness;
    during();
    audio->StopRecording();
    const std::optional<AudioClip> mix = ReadWav(wav.Path("mix.wav"));
    return mix ? Measure::Loudness(mix->Samples(), 2, mix->SampleRate()) : Measure::SilentLoudness;
}

// Runs `act` inside the next frame (its input phase), where the game's own events happen: a sound
// started between frames would count the whole frame before it as played.
struct InNextFrame {
    Runtime& runtime;
    HookId hook;
    template <class F>
    InNextFrame(Runtime& r, F act)
        : runtime(r), hook(r.AddHook(FramePhase::Input, HookPriority::Last, [act, done = false]() mutable {
              if (!done) act();
              done = true;
          })) {}
    ~InNextFrame() { runtime.RemoveHook(hook); }
};

// What a clip made to `level` LUFS reads after the mixer's master gain.
double Heard(const char* clip) { return GameClips::Find(clip)->loudness - LimiterSettings{}.headroomDb; }

// Each event's clip, played 2D at full volume on the group the game plays it on, through the real
// mixer and recorded: within 3 LU of its level in the table, so none is silent and none is the
// loudest thing in the game by mistake.
TEST(EventSounds, EachEventIsHeardAtItsLevelThroughTheMixer) {
    struct Event {
        const char* clip;
        const char* group;
    };
    const Event events[] = {
        {GameClips::Click, "Effects"},      {GameClips::Coins, "Effects"},       {GameClips::CountdownBeep, "Effects"},
        {GameClips::CountdownGo, "Effects"}, {GameClips::Checkpoint, "Effects"}, {GameClips::Sting, "Effects"},
        {GameClips::Alarm, "Effects"},      {GameClips::Finish, "Finish"},       {GameClips::LevelLost, "Finish"},
        {GameClips::GearShift, "Effects"},  {GameClips::Crash, "Effects"},       {GameClips::Skid, "Effects"},
        {GameClips::Landing, "Effects"},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.clip);
        TestSupport::LogCapture quiet;
        TestSupport::TestRuntime t;
        auto audio = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
        auto clips = GameClips::Install(t.runtime);
        AudioSource* source = nullptr;
        t.Load([&](Scene& s) {
            source = &s.CreateObject(e.clip).AddComponent<AudioSource>();
            source->playOnCreate = false;
            source->clip = clips->Get(e.clip);
            source->output = &audio->Group(e.group);
        });
        ASSERT_TRUE(source->clip);
        const double loudness = RecordedLoudness(t.runtime, [&] {
            InNextFrame play(t.runtime, [&] { source->Play(); });
            t.Frames(int(std::ceil((std::min(source->ClipLength(), 2.0f) + 0.5f) * 60.0f)));
        });
        EXPECT_NEAR(loudness, Heard(e.clip), 3.0);
    }
    // A cone tapped in a level is a sting at effect level, well under the crash of a real impact.
    EXPECT_LE(GameClips::Find(GameClips::Sting)->loudness, GameClips::Find(GameClips::Crash)->loudness - 5.0f);
    // A landing is a jolt, under a crash.
    EXPECT_LE(GameClips::Find(GameClips::Landing)->loudness, GameClips::Find(GameClips::Crash)->loudness - 3.0f);
    // The gear shift sits under the engine at idle rather than over it.
    EXPECT_LE(GameClips::Find(GameClips::GearShift)->loudness, GameClips::Find(GameClips::Engine)->loudness - 4.0f);
}

// The garage was digital silence: a press is a click and a purchase is coins, at their levels.
TEST(EventSounds, TheGarageClicksOnEveryPressAndChimesOnAPurchase) {
    TestSupport::GarageRun run;
    run.Seconds(1.0);
    const double idle = RecordedLoudness(run.t.runtime, [&] { run.Seconds(0.5); });
    EXPECT_LT(idle, -60.0) << "nothing plays by itself in the garage";
    const double press = RecordedLoudness(run.t.runtime, [&] {
        bool clicked = false;
        InNextFrame press(run.t.runtime, [&] { clicked = run.Click("NextCarButton"); });
        run.Seconds(0.8);
        EXPECT_TRUE(clicked);
    });
    EXPECT_NEAR(press, Heard(GameClips::Click), 3.0);
    Vordane::Menu::Wallet* wallet = Vordane::Menu::Wallet::Of(run.t.runtime);
    ASSERT_NE(wallet, nullptr);
    const double bought = RecordedLoudness(run.t.runtime, [&] {
        InNextFrame buy(run.t.runtime, [&] { wallet->TryRemoveDollars(100, {}); });
        run.Seconds(0.8);
    });
    EXPECT_NEAR(bought, Heard(GameClips::Coins), 3.0);
    const double paid = RecordedLoudness(run.t.runtime, [&] {
        InNextFrame pay(run.t.runtime, [&] { wallet->AddDollars(300); });
        run.Seconds(0.8);
    });
    EXPECT_NEAR(paid, Heard(GameClips::Coins), 3.0);
    const double nothing = RecordedLoudness(run.t.runtime, [&] {
        InNextFrame none(run.t.runtime, [&] {
            wallet->AddDollars(0);
            wallet->TryRemoveDollars(1 << 30, {}); // short: no sale
        });
        run.Seconds(0.8);
    });
    EXPECT_LT(nothing, -60.0);
}

// The clips the level's sound pool starts, in order, as they start.
struct PoolWatch {
    std::vector<std::string> started;
    std::map<const AudioSource*, float> last;
    void Look(const Runtime& runtime) {
        SoundFactory* pool = SoundFactory::Of(runtime);
        if (!pool) return;
        std::vector<AudioSource*> sources;
        pool->GetGameObject().GetComponents<AudioSource>(sources);
        for (const AudioSource* s : sources) {
            const float time = s->IsPlaying() ? s->Time() : -1.0f;
            auto it = last.find(s);
            const bool restarted = s->IsPlaying() && (it == last.end() || it->second < 0.0f || time < it->second);
            if (restarted && s->clip) started.push_back(s->clip->Name());
            last[s] = time;
        }
    }
    int Count(const std::string& clip) const { return int(std::count(started.begin(), started.end(), clip)); }
};

// A whole career level, driven by the autopilot: three beeps and a higher one on "GO!", a chime at
// each checkpoint before the last, and the fanfare at the finish.
TEST(EventSounds, ACareerLevelBeepsChimesAtEachCheckpointAndPlaysItsResult) {
    TestSupport::CareerOptions options;
    options.autopilot = true;
    TestSupport::CareerRun run(options);
    PoolWatch pool;
    ASSERT_TRUE(run.RunUntil([&] {
        pool.Look(run.t.runtime);
        return run.Judge() && run.Judge()->Finished();
    }, 120.0));
    run.Seconds(0.1);
    pool.Look(run.t.runtime);
    const std::vector<std::string> countdown(pool.started.begin(), pool.started.begin() + std::min<size_t>(4, pool.started.size()));
    EXPECT_EQ(countdown, (std::vector<std::string>{GameClips::CountdownBeep, GameClips::CountdownBeep,
                                                   GameClips::CountdownBeep, GameClips::CountdownGo}));
    EXPECT_EQ(pool.Count(GameClips::Checkpoint), run.Chain().CheckpointsAmount() - 1);
    const bool clean = run.Judge()->CollisionCount <= 2;
    EXPECT_EQ(pool.Count(GameClips::Finish), clean ? 1 : 0);
    EXPECT_EQ(pool.Count(GameClips::LevelLost), clean ? 0 : 1);
    EXPECT_EQ(pool.Count(GameClips::Crash), 0);
}

// A counted hit is a short sting, not the crash; the hit that fails the level also plays the loss.
TEST(EventSounds, ACareerHitStingsAndTheFailingHitPlaysTheLoss) {
    TestSupport::CareerRun run(TestSupport::CareerOptions{});
    ASSERT_TRUE(run.RunUntil([&] { return run.Started(); }, 10.0));
    ParkingManager* judge = run.Judge();
    ASSERT_NE(judge, nullptr);
    AudioSource* hit = judge->AlarmSound.Get();
    ASSERT_NE(hit, nullptr);
    PoolWatch pool;
    pool.Look(run.t.runtime);
    judge->CountCollision();
    run.Seconds(0.02);
    EXPECT_TRUE(hit->IsPlaying());
    ASSERT_TRUE(hit->clip);
    EXPECT_EQ(hit->clip->Name(), GameClips::Sting);
    for (int i = 0; i < ParkingManager::MaxCollisions; ++i) judge->CountCollision();
    run.Seconds(0.02);
    pool.Look(run.t.runtime);
    EXPECT_EQ(pool.Count(GameClips::LevelLost), 1);
}

// From the chase camera a crash is still louder than the horn (a 2D sound at its full level).
TEST(EventSounds, FromTheChaseCameraACrashTopsTheHorn) {
    TestSupport::CityRun city(0, TestSupport::CityRun::EmptyStreets);
    auto* sound = city.Car().GetComponent<VehicleAudio2017>();
    ASSERT_NE(sound, nullptr);
    AudioSource* crash = sound->crashSound.Get();
    GameObject* hornObject = city.t.runtime.Find("HornSource");
    ASSERT_TRUE(crash && hornObject);
    AudioSource* horn = hornObject->GetComponent<AudioSource>();
    ASSERT_NE(horn, nullptr);
    InNextFrame play(city.t.runtime, [&] { crash->Play(); });
    city.Seconds(TestSupport::CityRun::Step);
    // The crash is the voice played last (each Play is a new, higher id).
    const VoiceState* voice = nullptr;
    for (const VoiceState& v : static_cast<SilentAudioBackend&>(AudioSystem::Of(city.t.runtime)->Backend()).LastVoices())
        if (!voice || v.id > voice->id) voice = &v;
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(crash->IsPlaying());
    const double gain = std::sqrt(0.5 * (voice->gainLeft * voice->gainLeft + voice->gainRight * voice->gainRight));
    const double crashHeard = GameClips::Find(GameClips::Crash)->loudness + 20.0 * std::log10(std::max(gain, 1e-6));
    // The horn is 2D: heard at its level times its volume, wherever the camera is. (Its source is
    // held by the horn button, so it is not played here.)
    EXPECT_EQ(horn->spatialBlend, 0.0f);
    const double hornHeard = GameClips::Find(GameClips::Horn)->loudness + 20.0 * std::log10(horn->volume);
    EXPECT_GE(crashHeard, hornHeard);
}

// An upshift dips the engine briefly and shallowly under the gear's click, not 10 dB for 0.3 s.
TEST(EventSounds, AnUpshiftDipsTheEngineShortAndShallow) {
    TestSupport::CityRun city(0, TestSupport::CityRun::EmptyStreets);
    VehicleController2017& car = city.Car();
    auto* sound = car.GetComponent<VehicleAudio2017>();
    ASSERT_TRUE(sound && !sound->LayerSources().empty());
    city.input.SetAxis("Vertical", 1.0f);
    // The layers' gains share the engine's volume out by power: their root sum of squares is it.
    auto volume = [&] {
        double power = 0.0;
        for (const Ref<AudioSource>& s : sound->LayerSources()) power += s->volume * s->volume;
        return std::sqrt(power);
    };
    int upshifts = 0;
    double lowest = 1.0, longest = 0.0, dipping = 0.0;
    for (int frame = 0; frame < 50 * 20 && upshifts < 3; ++frame) {
        const int gear = car.currentGear;
        city.Seconds(TestSupport::CityRun::Step);
        upshifts += car.currentGear > gear;
        const double v = volume();
        lowest = std::min(lowest, v);
        dipping = v < 0.99 ? dipping + TestSupport::CityRun::Step : 0.0;
        longest = std::max(longest, dipping);
    }
    EXPECT_GE(upshifts, 2);
    EXPECT_LT(lowest, 0.99) << "the shift is still heard in the engine";
    EXPECT_GE(lowest, 0.6);   // no deeper than about -4 dB
    EXPECT_LE(longest, 0.12); // and over in about a tenth of a second
}

// Tyres that grip are silent; a hard slide is heard, louder and higher the more the car slides.
TEST(EventSounds, TheSkidFollowsTheWheelsSlip) {
    TestSupport::CityRun city(0, TestSupport::CityRun::EmptyStreets);
    auto* sound = city.Car().GetComponent<VehicleAudio2017>();
    ASSERT_NE(sound, nullptr);
    AudioSource* skid = sound->SkidSource();
    ASSERT_NE(skid, nullptr);
    ASSERT_TRUE(skid->clip);
    EXPECT_EQ(skid->clip->Name(), GameClips::Skid);
    EXPECT_TRUE(skid->IsPlaying());
    EXPECT_LT(sound->SkidAmount(), 0.05f);
    EXPECT_LT(skid->volume, 0.05f);
    city.input.SetAxis("Vertical", 1.0f);
    city.Seconds(5.0);
    const float cruising = sound->SkidAmount();
    city.input.SetAxis("Horizontal", 1.0f);
    float most = 0.0f, pitch = 0.0f, volume = 0.0f;
    for (int i = 0; i < 100; ++i) {
        city.Seconds(TestSupport::CityRun::Step);
        if (sound->SkidAmount() > most) {
            most = sound->SkidAmount();
            pitch = skid->pitch;
            volume = skid->volume;
        }
    }
    EXPECT_LT(cruising, 0.2f);
    EXPECT_GT(most, 0.4f);
    EXPECT_GT(volume, 0.3f);
    EXPECT_GT(pitch, 0.9f);
}

// A car dropped onto the street thumps once as it lands, louder from higher; a small hop is silent.
TEST(EventSounds, ALandingThumpsAsHardAsItCameDown) {
    auto landing = [](float height) {
        TestSupport::CityRun city(0, TestSupport::CityRun::EmptyStreets);
        auto* sound = city.Car().GetComponent<VehicleAudio2017>();
        AudioSource* source = sound ? sound->LandingSource() : nullptr;
        EXPECT_TRUE(source && source->clip && source->clip->Name() == GameClips::Landing);
        if (!source) return std::pair<int, float>{0, 0.0f};
        city.Seconds(1.0);
        RigidBody* body = city.Car().GetComponent<RigidBody>();
        body->SetPositionAndRotation(city.CarTransform().Position() + Vector3(0, height, 0), city.CarTransform().Rotation());
        body->SetVelocity(Vector3::Zero());
        int plays = 0;
        float volume = 0.0f;
        for (int i = 0; i < 150; ++i) {
            const bool before = source->IsPlaying();
            city.Seconds(TestSupport::CityRun::Step);
            if (source->IsPlaying() && !before) {
                ++plays;
                volume = source->volume;
            }
        }
        return std::pair<int, float>{plays, volume};
    };
    const auto [hopPlays, hopVolume] = landing(0.3f);
    const auto [jumpPlays, jumpVolume] = landing(2.5f);
    const auto [dropPlays, dropVolume] = landing(7.0f);
    EXPECT_EQ(hopPlays, 0);
    EXPECT_EQ(jumpPlays, 1);
    EXPECT_EQ(dropPlays, 1);
    EXPECT_GT(dropVolume, jumpVolume + 0.2f);
    (void)hopVolume;
}

} // namespace
