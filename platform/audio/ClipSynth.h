#pragma once
// Building blocks for making clips procedurally: a seeded noise source, band-limited oscillators,
// envelopes, a state-variable filter, a small reverb and buffer helpers (normalising by peak or by
// loudness, peak limiting, fades, seamless loops). Everything that depends on time takes the sample rate,
// so clips are made at the rate the device plays. Offline use only: nothing here is meant for the
// mixer thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Synth {

// The rate clips are made at when nothing says otherwise: what phones and most devices run at.
inline constexpr int DefaultRate = 48000;
inline constexpr double TwoPi = 6.283185307179586476925;

using Buffer = std::vector<float>;

// Deterministic noise (xorshift64*): the same seed gives the same clip on every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float Uniform();                 // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state_;
};

// Topology-preserving state-variable filter; stays stable while its cutoff moves every sample.
class Svf {
public:
    explicit Svf(int rate) : rate_(rate) {}
    Svf(int rate, float cutoffHz, float q) : rate_(rate) { Set(cutoffHz, q); }
    void Set(float cutoffHz, float q);
    float Low(float x) { Step(x); return low_; }
    float Band(float x) { Step(x); return band_; }
    float High(float x) { Step(x); return high_; }

private:
    void Step(float x);
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 1.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
    int rate_;
};

// Phase-accumulating oscillator; saw and square are band-limited (PolyBLEP).
class Oscillator {
public:
    explicit Oscillator(int rate, double phase = 0.0) : phase_(phase), rate_(rate) {}
    float Sine(float hz);
    float Saw(float hz);
    float Square(float hz);

private:
    double Advance(float hz, double& dt);
    double phase_; // 0..1
    int rate_;
};

// Mono in, stereo out: four damped combs and two all-passes per side, decorrelated by length.
class Reverb {
public:
    // decay: comb feedback 0..0.95; damping: 0 (bright) .. 1 (dark).
    Reverb(int rate, float decay, float damping);
    void Process(float in, float& left, float& right);

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0.0f;
        float Run(float in, float feedback, float damping);
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
        float Run(float in);
    };
    Comb combs_[2][4];
    AllPass passes_[2][2];
    float feedback_, damping_;
};

// 0 before t = 0, then a linear attack and an exponential decay with time constant tau (seconds).
float AttackDecay(float t, float attack, float tau);
// Attack, decay to sustain, hold while the gate is open, release after it closes (all seconds).
float Adsr(float t, float attack, float decay, float sustain, float release, float gate);
// Bell-shaped weight: 1 at centre, about 0.37 at centre +- width.
float Bump(float x, float centre, float width);
// tanh saturation scaled so that +-1 stays +-1.
float SoftClip(float x, float drive);
// Frequency of a note: 69 is A4 = 440 Hz.
float NoteHz(float midi);

Buffer Silence(float seconds, int rate, int channels = 1);
void Normalize(Buffer& samples, float peak);
// Scales interleaved samples to a loudness (LUFS, see Measure::Loudness). Where that would put a peak
// above `ceiling`, the peaks are limited and the level made up again, a few rounds, so transients such
// as a crash still reach their loudness without clipping. Returns the loudness reached.
double NormalizeLoudness(Buffer& samples, int channels, int rate, double lufs, float ceiling, bool loop = false);
// Lowers the gain smoothly around every peak above ceiling (a 2 ms attack ahead of it, a 40 ms release
// after), so no sample exceeds it and nothing between the peaks changes. A loop is limited round its
// wrap, so its end still meets its start.
void LimitPeaks(Buffer& samples, int channels, int rate, float ceiling, bool loop = false);
void RemoveMean(Buffer& samples);
void FadeIn(Buffer& samples, int channels, float seconds, int rate);
void FadeOut(Buffer& samples, int channels, float seconds, int rate);
// A loop of loopFrames taken from source (at least loopFrames + fadeFrames long, mono): its tail is
// cross-faded into its head, so the end runs on into the start without a seam.
Buffer SeamlessLoop(const Buffer& source, size_t loopFrames, size_t fadeFrames);
// Rotates a mono loop so that it starts just after its quietest zero crossing, which also makes its
// last sample the one just before that crossing.
void RotateToZeroCrossing(Buffer& loop);

} // namespace Platform::Synth
