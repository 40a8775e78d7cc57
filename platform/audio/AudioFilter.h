#pragma once
// Fixed resonances a voice is heard through, applied by the mixer after the pitch: they stay at their
// frequencies however fast the clip is played, as a body, a pipe or a room would. A looped sound
// played faster then moves its harmonics but keeps its formants, so it is not a mere speed-up.
//
//   AudioFilter body;
//   body.highPassHz = 90.0f;           // nothing a phone speaker would only rattle with
//   body.AddBand(650.0f, 2.0f, 5.0f);  // hz, q, dB
//   source.filter = std::make_shared<const AudioFilter>(body);
#include <array>
#include <memory>
#include <span>

namespace Platform {

struct AudioFilter {
    static constexpr int MaxBands = 4;
    struct Band {
        float hz = 1000.0f;
        float q = 1.0f;      // > 0; higher is narrower
        float gainDb = 0.0f; // at the centre; negative cuts
    };

    std::array<Band, MaxBands> bands{};
    int bandCount = 0;
    float highPassHz = 0.0f; // a gentle (Q 0.707) high-pass before the bands; 0 for none

    // Appends a bell; past MaxBands it is ignored (false).
    bool AddBand(float hz, float q, float gainDb);
    // Runs interleaved samples through the filter at the rate, as the mixer would: for measuring what
    // a filtered clip sounds like offline.
    void Apply(std::span<float> samples, int channels, int rate) const;
};

using AudioFilterPtr = std::shared_ptr<const AudioFilter>;

} // namespace Platform
