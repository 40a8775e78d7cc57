/*
 * Checks raw samples once at construction and either takes them over or leaves the clip empty.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

namespace Platform {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)) {
    // The channel test comes first, so the remainder is not computed with zero channels. An empty
    // sample list passes as a clip of zero frames.
    const bool valid = (channels == 1 || channels == 2) && sampleRate >= 8000 && sampleRate <= 192000 &&
                       samples.size() % size_t(channels) == 0;
    if (!valid) {
        Log::Error("audio clip \"" + name_ + "\": " + std::to_string(channels) + " channels at " +
                   std::to_string(sampleRate) + " Hz with " + std::to_string(samples.size()) +
                   " samples is not a valid clip; it stays silent");
        return;
    }
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = int64_t(samples.size() / size_t(channels));
    samples_ = std::move(samples);
}

} // namespace Platform
