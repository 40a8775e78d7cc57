#pragma once
// Measurements of sound as a listener gets it, for making clips to a level and for checking a mix:
// loudness after ITU-R BS.1770 (K-weighted, gated, in LUFS), the sample peak, and how much of the
// energy lies above a frequency. Offline: these allocate and are not for the mixer thread.
#include <span>

namespace Platform::Measure {

// Loudness of silence (and of anything below the absolute gate).
inline constexpr double SilentLoudness = -120.0;

// Integrated loudness of interleaved samples (1 or 2 channels) in LUFS: 400 ms blocks overlapping by
// three quarters, the absolute gate at -70 LUFS and the relative one 10 LU below. A mono clip is
// measured as it is played, on both speakers, so it reads 3 dB above one channel alone. A sound
// shorter than a block is one block padded with silence: a click is heard quieter than a tone.
double Loudness(std::span<const float> samples, int channels, int rate);

// Largest absolute sample.
float Peak(std::span<const float> samples);

// Share (0..1) of the energy above hz, through a steep (eighth-order) high-pass; the channels are
// summed first. 0 for silence.
double ShareAbove(std::span<const float> samples, int channels, int rate, double hz);

} // namespace Platform::Measure
