#pragma once
// One channel of an AudioFilter as biquad sections: what the mixer keeps per voice and channel.
// Designing calls tan/cos/pow (do it once, when the voice starts); running allocates nothing.
#include <array>

#include "platform/audio/AudioFilter.h"
#include "platform/audio/Biquad.h"

namespace Platform {

class FilterChain {
public:
    void Design(const AudioFilter& filter, int rate);
    void Clear() { count_ = 0; }
    bool Empty() const { return count_ == 0; }
    float Run(float x) {
        for (int i = 0; i < count_; ++i) x = sections_[size_t(i)].Run(x);
        return x;
    }

private:
    std::array<Biquad, AudioFilter::MaxBands + 1> sections_{};
    int count_ = 0;
};

} // namespace Platform
