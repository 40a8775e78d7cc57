// Recording the final mix to a WAV file: made offline by the silent backend for exactly the time a
// run covers, read back as it was played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/WavFile.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

class AudioRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vordane-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(AudioRecordingTest, TheSilentBackendsMixLastsExactlyTheRun) {
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    AudioSettings settings;
    settings.backend = AudioBackendKind::Silent;
    settings.sampleRate = 44100; // the rate the recording is made at
    auto audio = AudioSystem::Install(t.runtime, settings);
    const fs::path file = dir_ / "run.wav";
    ASSERT_TRUE(audio->StartRecording(file));
    EXPECT_TRUE(audio->IsRecording());
    t.Load([](Scene& s) {
        auto& tone = s.CreateObject("Tone").AddComponent<AudioSource>();
        tone.clip = std::make_shared<const AudioClip>("Dc", 1, 8000, std::vector<float>(800, 0.5f)); // 0.1 s
        tone.volume = 0.8f;
    });
    t.Frames(29); // 30 frames of 1/60 s in all
    ASSERT_TRUE(audio->StopRecording());
    EXPECT_FALSE(audio->IsRecording());

    const std::optional<AudioClip> wav = ReadWav(file);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->SampleRate(), 44100);
    EXPECT_EQ(wav->Channels(), 2);
    EXPECT_EQ(wav->Frames(), 44100 / 2);
    EXPECT_EQ(audio->RecordedFrames(), wav->Frames());
    // The tone played from the end of the frame it was started in, for its 0.1 s, at its volume
    // through the master gain.
    const float level = 0.5f * 0.8f * Limiter(44100).MasterGain();
    const int64_t start = 44100 / 60, end = start + 4410;
    const auto& s = wav->Samples();
    int off = 0, on = 0;
    for (int64_t i = 0; i < wav->Frames(); ++i) {
        const bool during = i > start + 100 && i < end;
        const bool outside = i < start || i > end + 200;
        if (during) on += std::fabs(s[size_t(2 * i)] - level) < 1e-3f && s[size_t(2 * i)] == s[size_t(2 * i + 1)];
        if (outside) off += s[size_t(2 * i)] == 0.0f;
        if (!during && !outside) continue;
    }
    EXPECT_EQ(on, int(end - start - 101));
    EXPECT_EQ(off, int(start + wav->Frames() - end - 201));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioRecordingTest, AnUnwritableFileIsAnErrorAndShutdownFinishesARecording) {
    TestSupport::LogCapture log;
    const fs::path file = dir_ / "cut.wav";
    {
        TestSupport::TestRuntime t;
        auto audio = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
        EXPECT_FALSE(audio->StartRecording(dir_ / "missing" / "x.wav"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(audio->IsRecording());
        ASSERT_TRUE(audio->StartRecording(file));
        t.Frames(6, 0.05);
    } // the runtime goes first and takes the recording with it
    const std::optional<AudioClip> wav = ReadWav(file);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Frames(), 48000 * 3 / 10);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
