#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFilter.h"
#include "platform/audio/AudioMeasure.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudioBackend.h"

namespace {

using namespace Platform;

constexpr int Rate = 48000;

MixCommand Start(const AudioClip& clip, float pitch, float left, float right, bool loop = false) {
    MixCommand c;
    c.type = MixCommand::Type::Start;
    c.clip = &clip;
    c.pitch = pitch;
    c.gainLeft = left;
    c.gainRight = right;
    c.loop = loop;
    return c;
}

// Without headroom the limiter only delays, so what comes out is the plain sum, late by the look-ahead.
TEST(Mixer, VoicesAreResampledScaledAndSummed) {
    const AudioClip mono("Dc", 1, Rate, std::vector<float>(300, 0.5f));
    const AudioClip stereo("Wide", 2, Rate / 2, std::vector<float>{0.2f, -0.2f, 0.2f, -0.2f, 0.2f, -0.2f, 0.2f, -0.2f});
    LimiterSettings noHeadroom;
    noHeadroom.headroomDb = 0.0f;
    Mixer mixer(Rate, noHeadroom);
    const int late = mixer.OutputLimiter().LookaheadFrames();
    ASSERT_LT(late, 100);
    mixer.Apply(Start(mono, 2.0f, 1.0f, 0.5f));
    std::vector<float> out(2 * 100);
    mixer.Render(out.data(), 100);
    EXPECT_EQ(out[2 * late - 2], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * late], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * late + 1], 0.25f);
    EXPECT_NEAR(mixer.VoicePosition(0), 200.0 / Rate, 1e-9); // pitch 2: two clip frames per output frame
    mixer.Render(out.data(), 100);
    EXPECT_FALSE(mixer.IsVoiceActive(0)); // 300 frames at twice the speed end within 150

    // A half-rate stereo clip keeps its channels and advances half a frame per output frame.
    MixCommand wide = Start(stereo, 1.0f, 1.0f, 1.0f, true);
    wide.voice = 3;
    mixer.Apply(wide);
    mixer.Render(out.data(), 100);
    mixer.Render(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], -0.2f);
    EXPECT_TRUE(mixer.IsVoiceActive(3)); // looping

    MixCommand stop;
    stop.type = MixCommand::Type::Stop;
    stop.voice = 3;
    mixer.Apply(stop);
    mixer.Render(out.data(), 100);
    EXPECT_FLOAT_EQ(out[2 * late], 0.2f);                  // the stop ramps down over the block...
    EXPECT_NEAR(out[2 * 99], 0.2f * (late + 1) / 100, 1e-6); // ...towards silence, with no click
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

// A voice held at zero gain is not mixed but keeps its place, so it fades back in where it would be.
TEST(Mixer, ASilentVoiceKeepsTimeAndComesBackInStep) {
    std::vector<float> ramp(4800);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 4800.0f;
    const AudioClip clip("Ramp", 1, Rate, ramp);
    Mixer mixer(Rate);
    mixer.Apply(Start(clip, 1.5f, 0.0f, 0.0f, true));
    std::vector<float> out(2 * 480);
    for (int block = 0; block < 8; ++block) mixer.Render(out.data(), 480);
    EXPECT_NEAR(mixer.VoicePosition(0), std::fmod(8 * 480 * 1.5, 4800.0) / Rate, 1e-9);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    MixCommand up = Start(clip, 1.5f, 1.0f, 1.0f, true);
    up.type = MixCommand::Type::Update;
    mixer.Apply(up);
    mixer.Render(out.data(), 480);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.0f);
}

// Loud voices piling up: the sum goes well over full scale, the output never does, and it is the whole
// waveform scaled by a gain that glides (a limiter), not its tops cut off (a clamp). Once the pile-up
// ends the gain recovers and a quiet voice is back at its level.
TEST(Mixer, PiledUpVoicesAreLimitedSmoothlyUnderFullScale) {
    constexpr int Frames = 4800; // the loud voices' length: 0.1 s
    auto in = [](int frame) { return 0.9f * float(std::sin(6.283185307 * 200.0 * frame / Rate)); };
    std::vector<float> tone(Frames);
    for (int i = 0; i < Frames; ++i) tone[size_t(i)] = in(i);
    const AudioClip loud("Loud", 1, Rate, tone);
    const AudioClip dc("Dc", 1, Rate, std::vector<float>(Rate, 0.1f));
    Mixer mixer(Rate);
    const float master = mixer.OutputLimiter().MasterGain();
    const int late = mixer.OutputLimiter().LookaheadFrames();
    for (uint16_t v = 0; v < 4; ++v) {
        MixCommand c = Start(loud, 1.0f, 1.0f, 1.0f);
        c.voice = v;
        mixer.Apply(c);
    }
    std::vector<float> out(2 * Frames);
    for (int at = 0; at < Frames; at += 480) mixer.Render(out.data() + 2 * at, 480);
    EXPECT_GT(4 * 0.9f * master, 1.5f); // what a clamp would have cut
    float peak = 0.0f, lowestGain = 1.0f, largestGainStep = 0.0f, lastGain = -1.0f;
    for (int i = late; i < Frames; ++i) {
        peak = std::max(peak, std::fabs(out[size_t(2 * i)]));
        const float sum = 4.0f * master * in(i - late);
        if (std::fabs(sum) < 0.5f) continue; // the gain reads well only away from the zero crossings
        const float gain = out[size_t(2 * i)] / sum;
        if (lastGain >= 0.0f) largestGainStep = std::max(largestGainStep, std::fabs(gain - lastGain));
        lowestGain = std::min(lowestGain, gain);
        lastGain = gain;
    }
    EXPECT_LE(peak, LimiterSettings{}.ceiling + 1e-6f);
    EXPECT_LT(lowestGain, 0.5f);
    EXPECT_LT(largestGainStep, 0.02f);

    MixCommand quiet = Start(dc, 1.0f, 1.0f, 1.0f, true);
    quiet.voice = 4;
    mixer.Apply(quiet);
    for (int block = 0; block < 300; ++block) mixer.Render(out.data(), 480);
    EXPECT_EQ(mixer.OutputLimiter().Gain(), 1.0f);
    EXPECT_NEAR(out[2 * 479], 0.1f * master, 1e-6);
}

// One voice at full level through the headroom is never touched: no pumping on a lone engine.
TEST(Mixer, ASingleVoiceAtFullLevelPassesUnlimited) {
    std::vector<float> tone(4800);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = float(std::sin(6.283185307 * 440.0 * double(i) / Rate));
    const AudioClip fullScale("Sine", 1, Rate, tone);
    Mixer mixer(Rate);
    mixer.Apply(Start(fullScale, 1.0f, 1.0f, 1.0f, true));
    std::vector<float> out(2 * 480);
    for (int block = 0; block < 50; ++block) mixer.Render(out.data(), 480);
    EXPECT_EQ(mixer.OutputLimiter().TakeLowestGain(), 1.0f);
}

// Resonances run after the pitch: a body filter at 1 kHz stays at 1 kHz however fast the clip plays,
// where one baked into the clip moves with the pitch.
TEST(Mixer, FilterResonancesStayPutWhateverThePitch) {
    std::vector<float> noise(Rate);
    uint32_t seed = 12345;
    for (float& x : noise) {
        seed = seed * 1664525u + 1013904223u;
        x = float(seed >> 8) / float(1u << 24) - 0.5f;
    }
    AudioFilter body;
    body.AddBand(1000.0f, 4.0f, 30.0f);
    const AudioClip white("White", 1, Rate, noise);
    std::vector<float> baked = noise;
    body.Apply(baked, 1, Rate);
    const AudioClip resonant("Baked", 1, Rate, baked);
    auto shareNearOneKilohertz = [](const AudioClip& clip, const AudioFilter* filter, float pitch) {
        Mixer mixer(Rate);
        MixCommand start = Start(clip, pitch, 0.5f, 0.5f, true);
        start.filter = filter;
        mixer.Apply(start);
        std::vector<float> out(2 * Rate / 2);
        for (int at = 0; at < Rate / 2; at += 480) mixer.Render(out.data() + 2 * at, 480);
        return Measure::ShareAbove(out, 2, Rate, 700.0) - Measure::ShareAbove(out, 2, Rate, 1400.0);
    };
    for (const float pitch : {0.6f, 1.0f, 1.7f}) {
        SCOPED_TRACE(pitch);
        EXPECT_GT(shareNearOneKilohertz(white, &body, pitch), 0.5);
    }
    EXPECT_LT(shareNearOneKilohertz(resonant, nullptr, 1.7f), 0.25);
}

// The device path end to end with SDL's dummy driver, which runs the callback without a sound card.
TEST(SdlAudioBackend, CallbackTakesTheVoicesAndTheirStops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSettings settings;
    settings.acceptDummyDriver = true;
    std::string why;
    auto backend = SdlAudioBackend::Open(settings, why);
    if (!backend) GTEST_SKIP() << why;
    auto clip = std::make_shared<const AudioClip>("Tone", 1, 44100, std::vector<float>(44100, 0.1f));
    VoiceState v;
    v.id = 7;
    v.clip = &clip;
    v.gainLeft = v.gainRight = 1.0f;
    v.loop = true;
    auto waitForCallback = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (backend->CommandsConsumed() < backend->CommandsPushed() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return backend->CommandsConsumed() == backend->CommandsPushed();
    };
    backend->Submit(std::span<const VoiceState>(&v, 1));
    backend->Submit(std::span<const VoiceState>(&v, 1)); // unchanged: nothing more to send
    EXPECT_EQ(backend->CommandsPushed(), 1u);
    EXPECT_EQ(backend->BusyVoices(), 1);
    ASSERT_TRUE(waitForCallback());
    clip.reset(); // the slot keeps it alive for the mixer
    backend->Submit({});
    EXPECT_EQ(backend->BusyVoices(), 0);
    ASSERT_TRUE(waitForCallback());
}

// While capturing, the callback copies what it played for the main thread to take, as a recording does.
TEST(SdlAudioBackend, CaptureHandsOnWhatTheDevicePlayed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSettings settings;
    settings.acceptDummyDriver = true;
    std::string why;
    auto backend = SdlAudioBackend::Open(settings, why);
    if (!backend) GTEST_SKIP() << why;
    auto clip = std::make_shared<const AudioClip>("Dc", 1, 48000, std::vector<float>(48000, 0.1f));
    VoiceState v;
    v.id = 1;
    v.clip = &clip;
    v.gainLeft = v.gainRight = 1.0f;
    v.loop = true;
    backend->SetCapturing(true, 0.0);
    backend->Submit(std::span<const VoiceState>(&v, 1));
    std::vector<float> captured;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (captured.size() < 2 * 8192 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        backend->Capture(0.0, captured);
    }
    ASSERT_GE(captured.size(), 2u * 8192);
    EXPECT_EQ(captured.size() % 2, 0u);
    EXPECT_NEAR(captured.back(), 0.1f * Limiter(backend->SampleRate()).MasterGain(), 1e-6f);
    backend->SetCapturing(false, 0.0);
    backend->Submit({});
}

} // namespace
