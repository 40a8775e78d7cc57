#pragma once
// One channel of an AudioFilter as biquad sections: what the mixer keeps per voice and channel.
// Designing calls tan/cos/pow (do it once, when the voice starts); running allocates nothing.
#include <array>

#include "platform/audio/AudioFilter.h"
#include "platform/audio/Biquad.h"

namespace Platform {

class FilterChain {
public:
    static constexpr int MaxSections = AudioFilter::MaxBands + 1; // the bands and the high-pass

    void Design(const AudioFilter& filter, int rate);
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    float Run(float x) {
        for (int i = 0; i < count_; ++i) x = sections_[size_t(i)].Run(x);
        return x;
    }
    // In place, with the number of sections (Count()) fixed at compile time so that their state lives
    // in registers for the block: the mixer's path.
    template <int N>
    void RunBlock(float* samples, int frames) {
        std::array<Biquad, N> local;
        for (int k = 0; k < N; ++k) local[size_t(k)] = sections_[size_t(k)];
        for (int i = 0; i < frames; ++i) {
            float x = samples[i];
            for (int k = 0; k < N; ++k) x = local[size_t(k)].Run(x);
            samples[i] = x;
        }
        for (int k = 0; k < N; ++k) sections_[size_t(k)] = local[size_t(k)];
    }

private:
    std::array<Biquad, MaxSections> sections_{};
    int count_ = 0;
};

} // namespace Platform
