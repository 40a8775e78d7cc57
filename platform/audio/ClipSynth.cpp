/*
 * Generates sound sample by sample and then shapes whole buffers. The noise source, filter,
 * oscillator and reverb carry state from one call to the next, so a caller runs one object per
 * sound and calls it once per sample, in order; the envelopes are pure functions of time. The
 * buffer helpers work on finished samples, and those taking a channel count treat them as
 * interleaved frames, so it must not be zero. NormalizeLoudness alternates scaling, LimitPeaks and
 * a fresh measurement until the level settles.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMeasure.h"

namespace Platform::Synth {

// A state of zero would stay zero for good; the constructor's + 1 keeps seed 0 away from it. The
// top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never rounds up
// to 1.
float Rng::Uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return float((state_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1ull << 24);
}

// Replaces only the coefficients and leaves the integrators alone, so the cutoff can move
// mid-sound. After the constructor that takes only a rate, call this before the first sample: with
// zero coefficients the input never reaches the low or band output.
void Svf::Set(float cutoffHz, float q) {
    // tan grows without bound towards half the rate; stopping at 0.45 of it keeps g at about 6.3
    // or less.
    const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * float(rate_));
    const float g = float(std::tan(TwoPi * 0.5 * fc / rate_));
    k_ = 1.0f / std::max(q, 0.05f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// Advances the filter by one sample and sets all three outputs. Low, Band and High each call it,
// so asking two of them for the same sample would move the filter on twice.
void Svf::Step(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low_ = v2;
    band_ = v1;
    high_ = x - k_ * v1 - v2;
}

namespace {
// Correction for a unit step at phase 0 of a wave with phase increment dt.
float PolyBlep(double t, double dt) {
    // Just after the wrap the correction climbs from -1 to 0, and just before it from 0 to +1.
    // With dt = 0.1, t = 0.05 gives -0.25 and t = 0.95 gives +0.25. A dt of 0 matches neither
    // branch, so nothing divides by it.
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}
} // namespace

// Returns the phase from before the step, so the first sample sits at the starting phase. With dt
// held to 0.5 at most, one subtraction is enough to wrap.
double Oscillator::Advance(float hz, double& dt) {
    dt = std::clamp(double(hz) / rate_, 0.0, 0.5);
    const double p = phase_;
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return p;
}

float Oscillator::Sine(float hz) {
    double dt;
    return float(std::sin(TwoPi * Advance(hz, dt)));
}

float Oscillator::Saw(float hz) {
    double dt;
    const double p = Advance(hz, dt);
    // The saw falls at its wrap, hence the minus: at p = 0 it gives -1 + 1 = 0, the middle of the
    // jump.
    return float(2.0 * p - 1.0) - PolyBlep(p, dt);
}

float Oscillator::Square(float hz) {
    double dt;
    const double p = Advance(hz, dt);
    // Shifted by half a cycle, so that the falling edge at p = 0.5 lands on this phase's wrap and
    // can use the same correction with the opposite sign.
    double half = p + 0.5;
    if (half >= 1.0) half -= 1.0;
    return (p < 0.5 ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(half, dt);
}

float Reverb::Comb::Run(float in, float feedback, float damping) {
    const float out = line[at];
    // A one-pole low-pass inside the loop: highs fade faster with every trip. At damping 1 store
    // stays at 0 and there is a single echo.
    store = out * (1.0f - damping) + store * damping;
    line[at] = in + store * feedback;
    if (++at == line.size()) at = 0;
    return out;
}

float Reverb::AllPass::Run(float in) {
    // Read before the write below, so the delay is the full line length. A lone 1 comes out as -1
    // at once, then as 1, 0.5, 0.25 on successive trips.
    const float delayed = line[at];
    const float out = delayed - in;
    line[at] = in + delayed * 0.5f;
    if (++at == line.size()) at = 0;
    return out;
}

Reverb::Reverb(int rate, float decay, float damping)
    : feedback_(std::clamp(decay, 0.0f, 0.95f)), damping_(std::clamp(damping, 0.0f, 1.0f)) {
    // Mutually prime lengths (samples at 44.1 kHz, 25..33 ms) keep the echoes from lining up; other
    // rates keep the times, and odd lengths keep most of the primes apart.
    static constexpr size_t CombLengths[4] = {1109, 1223, 1327, 1447};
    static constexpr size_t PassLengths[2] = {347, 113};
    // The second side's lines are longer by this much before scaling, which makes its echoes
    // differ from the first's.
    static constexpr size_t Spread = 31;
    const double scale = double(rate) / 44100.0;
    // At 48 kHz, 347 scales to 377.7, rounds to 378 and becomes 379 through the | 1.
    auto length = [scale](size_t at441) { return std::max<size_t>(1, size_t(std::lround(double(at441) * scale)) | 1u); };
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) combs_[side][i].line.assign(length(CombLengths[i] + Spread * size_t(side)), 0.0f);
        for (int i = 0; i < 2; ++i) passes_[side][i].line.assign(length(PassLengths[i] + Spread * size_t(side)), 0.0f);
    }
}

void Reverb::Process(float in, float& left, float& right) {
    float out[2];
    for (int side = 0; side < 2; ++side) {
        float sum = 0.0f;
        for (Comb& c : combs_[side]) sum += c.Run(in, feedback_, damping_);
        sum *= 0.25f;
        for (AllPass& a : passes_[side]) sum = a.Run(sum);
        out[side] = sum;
    }
    left = out[0];
    right = out[1];
}

float AttackDecay(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    // An attack of 0 skips this branch, so the envelope starts at 1 without dividing by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

float Adsr(float t, float attack, float decay, float sustain, float release, float gate) {
    if (t < 0.0f) return 0.0f;
    auto held = [&](float u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0f + (sustain - 1.0f) * (u / decay);
        return sustain;
    };
    if (t < gate) return held(t);
    const float r = (t - gate) / release;
    // The release starts from the level held when the gate closed, so an early close makes no
    // jump: attack 0.1 and gate 0.05 start it at 0.5, and halfway through it is at 0.125. release
    // is a divisor and must be above 0.
    return r >= 1.0f ? 0.0f : held(gate) * (1.0f - r) * (1.0f - r);
}

float Bump(float x, float centre, float width) {
    const float d = (x - centre) / width;
    return std::exp(-d * d);
}

// drive must not be 0, which would give 0/0.
float SoftClip(float x, float drive) { return std::tanh(drive * x) / std::tanh(drive); }

float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

Buffer Silence(float seconds, int rate, int channels) {
    return Buffer(size_t(std::max(0.0f, seconds) * float(rate)) * size_t(channels), 0.0f);
}

void Normalize(Buffer& samples, float peak) {
    float top = 0.0f;
    for (float s : samples) top = std::max(top, std::fabs(s));
    // Silent or empty buffers stay as they are, since there is no peak to divide by.
    if (top <= 0.0f) return;
    const float k = peak / top;
    for (float& s : samples) s *= k;
}

void LimitPeaks(Buffer& samples, int channels, int rate, float ceiling, bool loop) {
    const size_t frames = samples.size() / size_t(channels);
    if (frames == 0 || ceiling <= 0.0f) return;
    std::vector<float> gain(frames, 1.0f);
    for (size_t i = 0; i < frames; ++i) {
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(samples[i * size_t(channels) + size_t(c)]));
        // One gain per frame, shared by its channels, so limiting does not shift the stereo
        // balance.
        if (peak > ceiling) gain[i] = ceiling / peak;
    }
    // Each pass lets the gain climb back only at its own pace and never above what a sample needs, so
    // the result stays under the ceiling; backwards, the climb is the attack ahead of a peak.
    const float release = 1.0f - float(std::exp(-1.0 / (0.040 * rate)));
    const float attack = 1.0f - float(std::exp(-1.0 / (0.002 * rate)));
    // Round a loop twice: the second time each pass starts from where the first left it at the wrap.
    const size_t rounds = loop ? 2 : 1;
    for (size_t k = 1; k < rounds * frames; ++k) {
        const size_t i = k % frames, before = (k - 1) % frames;
        gain[i] = std::min(gain[i], gain[before] + (1.0f - gain[before]) * release);
    }
    // Starts at the last frame but one, because the last has no following frame to climb from.
    for (size_t k = rounds * frames - 1; k-- > 0;) {
        const size_t i = k % frames, after = (k + 1) % frames;
        gain[i] = std::min(gain[i], gain[after] + (1.0f - gain[after]) * attack);
    }
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) samples[i * size_t(channels) + size_t(c)] *= gain[i];
}

double NormalizeLoudness(Buffer& samples, int channels, int rate, double lufs, float ceiling, bool loop) {
    double now = Measure::Loudness(samples, channels, rate);
    // Silence is left alone; no finite gain brings it to the target.
    if (now <= Measure::SilentLoudness) return now;
    for (int round = 0; round < 6; ++round) {
        // From -20 to -14 LUFS is 6 dB, a factor of about 2.
        const float k = float(std::pow(10.0, (lufs - now) / 20.0));
        for (float& s : samples) s *= k;
        if (Measure::Peak(samples) <= ceiling) return lufs;
        LimitPeaks(samples, channels, rate, ceiling, loop);
        // Limiting takes loudness away, so the next round scales from what is really left.
        now = Measure::Loudness(samples, channels, rate);
        if (std::fabs(now - lufs) < 0.1) break;
    }
    // What the last limiting left: under the ceiling, and as close to the loudness as it came.
    return now;
}

void RemoveMean(Buffer& samples) {
    if (samples.empty()) return;
    // Summed in double so that long buffers do not lose their small samples. Channels share one
    // mean.
    double sum = 0.0;
    for (float s : samples) sum += s;
    const float mean = float(sum / double(samples.size()));
    for (float& s : samples) s -= mean;
}

void FadeIn(Buffer& samples, int channels, float seconds, int rate) {
    const size_t frames = samples.size() / size_t(channels);
    // A fade of zero frames skips the loop, and with it the division by n.
    const size_t n = std::min(frames, size_t(seconds * float(rate)));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) samples[i * size_t(channels) + size_t(c)] *= float(i) / float(n);
}

void FadeOut(Buffer& samples, int channels, float seconds, int rate) {
    const size_t frames = samples.size() / size_t(channels);
    const size_t n = std::min(frames, size_t(seconds * float(rate)));
    for (size_t i = 0; i < n; ++i) {
        const float k = float(i) / float(n); // 0 on the very last frame
        const size_t frame = frames - 1 - i;
        for (int c = 0; c < channels; ++c) samples[frame * size_t(channels) + size_t(c)] *= k;
    }
}

// With loopFrames 1000, the output ends on source[999] and starts close to source[1000], its
// natural successor. A source that is too short is padded with zeros and the cross-fade stops
// where it ends.
Buffer SeamlessLoop(const Buffer& source, size_t loopFrames, size_t fadeFrames) {
    fadeFrames = std::min(fadeFrames, loopFrames);
    Buffer loop(source.begin(), source.begin() + std::ptrdiff_t(std::min(source.size(), loopFrames)));
    loop.resize(loopFrames, 0.0f);
    for (size_t i = 0; i < fadeFrames && loopFrames + i < source.size(); ++i) {
        // Equal-power: the two parts are unrelated noise, so their powers add.
        const double x = (double(i) + 0.5) / double(fadeFrames) * TwoPi * 0.25;
        loop[i] = float(loop[i] * std::sin(x) + source[loopFrames + i] * std::cos(x));
    }
    return loop;
}

void RotateToZeroCrossing(Buffer& loop) {
    const size_t n = loop.size();
    if (n < 2) return;
    size_t best = 0;
    float bestScore = 1e30f;
    for (size_t i = 0; i < n; ++i) {
        // Index 0 is compared with the last sample, so a crossing at the wrap counts too.
        const float before = loop[(i + n - 1) % n], after = loop[i];
        // Zero counts as positive. Without any sign change best stays 0 and the loop is not
        // rotated.
        if ((before < 0.0f) == (after < 0.0f)) continue;
        const float score = std::fabs(before) + std::fabs(after);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    // For 0.3, -0.1, 0.05, 0.4 the best score is 0.15 at index 2, giving 0.05, 0.4, 0.3, -0.1.
    std::rotate(loop.begin(), loop.begin() + std::ptrdiff_t(best), loop.end());
}

} // namespace Platform::Synth
