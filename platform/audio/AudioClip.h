#pragma once
// A sound as float PCM: mono or stereo, interleaved, nominally within -1..1. Clips are immutable once
// made and shared (std::shared_ptr<const AudioClip>), because the mixer thread may still be reading one
// for a few milliseconds after the last source let it go.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip {
public:
    // Bad input (channels other than 1 or 2, a rate outside 8..192 kHz, samples not a whole number of
    // frames) is logged and gives an empty clip of the requested name.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Frames, i.e. samples per channel.
    int64_t Frames() const { return frames_; }
    // Seconds at pitch 1.
    float Length() const { return sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.0f; }
    bool Empty() const { return frames_ == 0; }
    // Interleaved, Frames() * Channels() values.
    const std::vector<float>& Samples() const { return samples_; }
    const float* Data() const { return samples_.data(); }

private:
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    int64_t frames_ = 0;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Platform
