/*
 * Builds a filter's band list and runs samples through it offline and in place, with a freshly
 * designed chain per channel, so a call starts without the previous call's state.
 */
#include "platform/audio/AudioFilter.h"

#include "platform/audio/FilterChain.h"

namespace Platform {

bool AudioFilter::AddBand(float hz, float q, float gainDb) {
    if (bandCount >= MaxBands) return false;
    bands[size_t(bandCount++)] = Band{hz, q, gainDb};
    return true;
}

void AudioFilter::Apply(std::span<float> samples, int channels, int rate) const {
    // Two chains, so channels past the second stay unfiltered.
    FilterChain chain[2];
    for (int c = 0; c < channels && c < 2; ++c) chain[c].Design(*this, rate);
    const size_t frames = samples.size() / size_t(channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels && c < 2; ++c) {
            float& s = samples[i * size_t(channels) + size_t(c)];
            s = chain[c].Run(s);
        }
}

} // namespace Platform
