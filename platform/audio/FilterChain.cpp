/*
 * Turns an AudioFilter's settings into a run of biquad sections, the high-pass first and then the
 * usable bands, each starting with cleared state.
 */
#include "platform/audio/FilterChain.h"

#include <cmath>

namespace Platform {

void FilterChain::Design(const AudioFilter& filter, int rate) {
    count_ = 0;
    if (filter.highPassHz > 0.0f && std::isfinite(filter.highPassHz))
        sections_[size_t(count_++)] = Biquad(BiquadCoefficients::HighPass(filter.highPassHz, 0.7071, rate));
    for (int i = 0; i < filter.bandCount && i < AudioFilter::MaxBands; ++i) {
        const AudioFilter::Band& b = filter.bands[size_t(i)];
        // A skipped band leaves no gap, because count_ moves on only when a section is stored.
        if (!std::isfinite(b.hz) || !std::isfinite(b.q) || !std::isfinite(b.gainDb) || b.q <= 0.0f) continue;
        sections_[size_t(count_++)] = Biquad(BiquadCoefficients::Peak(b.hz, b.q, b.gainDb, rate));
    }
}

} // namespace Platform
