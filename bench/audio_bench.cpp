// Cost of the audio mixer and of the per-frame audio update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Scripts/Audio/GameClips.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioFilter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace {

using namespace Platform;
namespace GameClips = Vordane::GameClips;

constexpr int DeviceRate = 48000;
constexpr int BlockFrames = DeviceRate / 100; // 10 ms

// 32 looping voices over the game's clips (mono and stereo, made at the device's 48 kHz) at assorted
// pitches: every voice interpolates, and their sum is loud enough to keep the limiter working. With
// `filtered`, every voice also runs through the engine's resonances. The budget is the block's 10 ms of
// real time.
void Mix32Voices(benchmark::State& state, bool filtered) {
    Mixer mixer(DeviceRate);
    AudioClips registry;
    GameClips::Register(registry);
    std::vector<AudioClipPtr> clips;
    for (const GameClips::Recipe& r : GameClips::Recipes()) clips.push_back(registry.Get(r.name));
    const AudioFilter body = GameClips::EngineBody();
    for (uint16_t v = 0; v < 32; ++v) {
        MixCommand start;
        start.type = MixCommand::Type::Start;
        start.voice = v;
        start.clip = clips[v % clips.size()].get();
        start.filter = filtered ? &body : nullptr;
        start.pitch = 0.5f + 0.04f * v;
        start.gainLeft = 0.3f;
        start.gainRight = 0.2f;
        start.loop = true;
        mixer.Apply(start);
    }
    std::vector<float> out(2 * BlockFrames);
    for (auto _ : state) {
        mixer.Render(out.data(), BlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 32 * BlockFrames);
    state.counters["blocks"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["limiterGain"] = mixer.OutputLimiter().TakeLowestGain();
}

void BM_Mix32VoicesPer10msBlock(benchmark::State& state) { Mix32Voices(state, false); }
BENCHMARK(BM_Mix32VoicesPer10msBlock);

void BM_Mix32FilteredVoicesPer10msBlock(benchmark::State& state) { Mix32Voices(state, true); }
BENCHMARK(BM_Mix32FilteredVoicesPer10msBlock);

// The main-thread side: 32 playing 3D sources brought up to date and handed to the backend.
void BM_AudioFrameWith32SpatialSources(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Warning);
    ManualClock clock;
    Runtime runtime(clock);
    auto audio = AudioSystem::Install(runtime, AudioBackendKind::Silent);
    runtime.CreateObject("Camera").AddComponent<AudioListener>();
    auto clips = GameClips::Install(runtime);
    const AudioClipPtr engine = clips->Get(GameClips::Engine);
    for (int i = 0; i < 32; ++i) {
        auto& s = runtime.CreateObject("Car").AddComponent<AudioSource>();
        s.GetTransform().SetPosition({float(i * 3 - 48), 0.0f, float(10 + i)});
        s.clip = engine;
        s.loop = true;
        s.spatialBlend = 1.0f;
        s.output = &audio->Group("Effects");
        s.Play();
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runtime.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * 32);
}
BENCHMARK(BM_AudioFrameWith32SpatialSources);

} // namespace
