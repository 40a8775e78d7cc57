#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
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

TEST(Mixer, VoicesAreResampledScaledAndSummed) {
    const AudioClip mono("Dc", 1, Rate, std::vector<float>(300, 0.5f));
    const AudioClip stereo("Wide", 2, Rate / 2, std::vector<float>{0.2f, -0.2f, 0.2f, -0.2f, 0.2f, -0.2f, 0.2f, -0.2f});
    Mixer mixer(Rate);
    mixer.Apply(Start(mono, 2.0f, 1.0f, 0.5f));
    std::vector<float> out(2 * 100);
    mixer.Render(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_NEAR(mixer.VoicePosition(0), 200.0 / Rate, 1e-9); // pitch 2: two clip frames per output frame
    mixer.Render(out.data(), 100);
    EXPECT_FALSE(mixer.IsVoiceActive(0)); // 300 frames at twice the speed end within 150

    // A half-rate stereo clip keeps its channels and advances half a frame per output frame.
    MixCommand wide = Start(stereo, 1.0f, 1.0f, 1.0f, true);
    wide.voice = 3;
    mixer.Apply(wide);
    mixer.Render(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], -0.2f);
    EXPECT_TRUE(mixer.IsVoiceActive(3)); // looping

    MixCommand stop;
    stop.type = MixCommand::Type::Stop;
    stop.voice = 3;
    mixer.Apply(stop);
    mixer.Render(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.2f);           // the stop ramps down over the block...
    EXPECT_NEAR(out[2 * 99], 0.2f / 100, 1e-6); // ...to silence, with no click
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, OutputIsClampedWhenVoicesPileUp) {
    const AudioClip loud("Loud", 1, Rate, std::vector<float>(480, 0.9f));
    Mixer mixer(Rate);
    for (uint16_t v = 0; v < 4; ++v) {
        MixCommand c = Start(loud, 1.0f, 1.0f, 1.0f);
        c.voice = v;
        mixer.Apply(c);
    }
    std::vector<float> out(2 * 10);
    mixer.Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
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

} // namespace
