// --record-audio: a headless run writes the mix it would have played, exactly as long as the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "app/Options.h"
#include "platform/audio/AudioMeasure.h"
#include "platform/audio/WavFile.h"

namespace {

namespace fs = std::filesystem;

// The arguments go to a shell unquoted, so paths must not contain spaces. std::system returns a
// wait status, not an exit code, hence the unpacking; -1 stands for a command that did not exit
// normally and cannot be mistaken for a real exit code.
int RunGame(const std::string& arguments) {
    const std::string command = std::string(VORDANE_BINARY) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RecordAudio, TheOptionTakesAFile) {
    const auto r = Vordane::App::ParseOptions({"--headless", "--record-audio", "/tmp/run.wav"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.recordAudioPath, "/tmp/run.wav");
    EXPECT_FALSE(Vordane::App::ParseOptions({"--record-audio"}).error.empty());
    EXPECT_TRUE(Vordane::App::ParseOptions({}).options.recordAudioPath.empty());
    EXPECT_NE(Vordane::App::UsageText().find("--record-audio FILE"), std::string::npos);
}

TEST(RecordAudio, AHeadlessCityRunIsRecordedForItsWholeLengthOrFailsOnABadPath) {
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vordane-record-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path wav = dir / "city.wav";
    const std::string common = "--headless --scene City --seconds 2 --dt 0.02 --data-dir " + (dir / "data").string();
    ASSERT_EQ(RunGame(common + " --record-audio " + wav.string()), 0);
    const std::optional<Platform::AudioClip> mix = Platform::ReadWav(wav);
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->Channels(), 2);
    EXPECT_EQ(mix->SampleRate(), 48000);
    // The length follows simulated time: 100 steps of 0.02 s are 2 s, or 96000 sample frames per
    // channel, however long the run really took.
    EXPECT_EQ(mix->Frames(), 2 * 48000);
    // The car idles at the spawn point: heard, and nowhere near full scale.
    EXPECT_GT(Platform::Measure::Loudness(mix->Samples(), 2, 48000), -40.0);
    EXPECT_LT(Platform::Measure::Peak(mix->Samples()), 0.9f);

    // The parent folders do not exist, and the run must report that through exit code 2 instead of
    // finishing as if it had recorded.
    EXPECT_EQ(RunGame(common + " --record-audio " + (dir / "no" / "such" / "dir.wav").string()), 2);
    fs::remove_all(dir);
}

} // namespace
