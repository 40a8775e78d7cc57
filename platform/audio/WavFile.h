#pragma once
// 16-bit PCM WAV files: the recorder writes the mix to one as it goes, so a run's sound can be
// checked by a test or attached to a bug report; ReadWav brings one back as a clip.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/audio/AudioClip.h"

namespace Platform {

class WavWriter {
public:
    // Null when the file cannot be created.
    static std::unique_ptr<WavWriter> Create(const std::filesystem::path& path, int channels, int rate);
    ~WavWriter(); // closes
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Interleaved, nominally -1..1; beyond it is clamped to full scale. False once a write has failed.
    bool Write(const float* samples, size_t count);
    // Writes the header's sizes and closes; false if anything failed on the way.
    bool Close();
    int64_t Frames() const { return samples_ / channels_; }

private:
    WavWriter(std::FILE* file, int channels, int rate) : file_(file), channels_(channels), rate_(rate) {}
    bool WriteHeader();

    std::FILE* file_;
    int channels_, rate_;
    int64_t samples_ = 0;
    bool ok_ = true;
};

// A 16-bit PCM mono or stereo WAV as a clip named after the file; empty when it is not one.
std::optional<AudioClip> ReadWav(const std::filesystem::path& path);

} // namespace Platform
