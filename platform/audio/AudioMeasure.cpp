/*
 * Measures interleaved samples by running them through chains of second-order filters and
 * comparing mean squares. Loudness weights the channels, sums their power per frame, averages it
 * over overlapping blocks and then gates those blocks twice, the second gate depending on the
 * result of the first. ShareAbove instead mixes the channels to one signal and compares its energy
 * before and after a steep high-pass. Filter state lives in local sections, so calls are
 * independent of each other.
 */
#include "platform/audio/AudioMeasure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::Measure {
namespace {
constexpr double Pi = 3.14159265358979323846;

// Double precision: the K-weighting's high-pass sits at 38 Hz, where float coefficients lose the
// low end at 48 kHz and above.
struct Section {
    // The defaults pass a signal through unchanged. z1 and z2 carry the filter's memory from
    // sample to sample, so one section must serve a single channel, in order.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Dividing by a0 here lets Run leave that coefficient out. The returned section starts with
// cleared memory.
Section Make(double b0, double b1, double b2, double a0, double a1, double a2) {
    return Section{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// The two stages of BS.1770's K filter for any rate: a +4 dB shelf above about 1.7 kHz (the head)
// and a high-pass at 38 Hz.
void KWeighting(int rate, Section& shelf, Section& highPass) {
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        // The tangent makes up for the frequency warping of the bilinear transform, so the corner
        // stays at f0 whatever the rate.
        const double k = std::tan(Pi * f0 / rate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        shelf = Make(vh + vb * k / q + k * k, 2.0 * (k * k - vh), vh - vb * k / q + k * k, 1.0 + k / q + k * k,
                     2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(Pi * f0 / rate);
        highPass = Make(1.0, -2.0, 1.0, 1.0 + k / q + k * k, 2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
    }
}

// Zero has no logarithm, so it maps to the silence value.
double ToLufs(double meanSquare) { return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : SilentLoudness; }
} // namespace

double Loudness(std::span<const float> samples, int channels, int rate) {
    if (channels < 1 || rate <= 0 || samples.size() < size_t(channels)) return SilentLoudness;
    const size_t frames = samples.size() / size_t(channels);
    // At 48 kHz a block is 19200 frames and the hop 4800.
    const size_t block = size_t(std::lround(0.4 * rate)), hop = block / 4;
    // Squared K-weighted samples summed over the channels (each weighted 1; mono counts twice).
    std::vector<double> power(std::max(frames, block), 0.0);
    for (int c = 0; c < channels; ++c) {
        Section shelf, highPass;
        KWeighting(rate, shelf, highPass);
        const double weight = channels == 1 ? 2.0 : 1.0;
        for (size_t i = 0; i < frames; ++i) {
            const double y = highPass.Run(shelf.Run(samples[i * size_t(channels) + size_t(c)]));
            power[i] += weight * y * y;
        }
    }
    // With running sums a block's total is one subtraction, however much the blocks overlap.
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= power.size(); start += hop)
        blocks.push_back((prefix[start + block] - prefix[start]) / double(block));

    // ToLufs solved for the mean square at -70 LUFS, about 1.17e-7, so blocks are compared without
    // taking a logarithm of each.
    const double absoluteGate = std::pow(10.0, (-70.0 + 0.691) / 10.0);
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        size_t n = 0;
        for (double z : blocks)
            if (z > gate) {
                sum += z;
                ++n;
            }
        return n ? sum / double(n) : 0.0;
    };
    // No block above the gate gives a mean of 0, which the next line reports as silence.
    const double ungated = gatedMean(absoluteGate);
    if (ungated <= 0.0) return SilentLoudness;
    // 10 LU down is a tenth of the mean square; the absolute gate still holds for quiet sounds.
    const double relativeGate = std::max(absoluteGate, ungated * std::pow(10.0, -10.0 / 10.0));
    return ToLufs(gatedMean(relativeGate));
}

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

double ShareAbove(std::span<const float> samples, int channels, int rate, double hz) {
    if (channels < 1 || rate <= 0) return 0.0;
    // Butterworth of order eight as four sections; their Qs come from the poles' angles.
    Section sections[4];
    const double w = 2.0 * Pi * std::clamp(hz, 1.0, 0.49 * rate) / rate, cw = std::cos(w), sw = std::sin(w);
    for (int k = 0; k < 4; ++k) {
        // Gives Qs of about 0.51, 0.60, 0.90 and 2.56 for k from 0 to 3.
        const double q = 1.0 / (2.0 * std::cos(Pi * (2.0 * k + 1.0) / 16.0));
        const double alpha = sw / (2.0 * q);
        sections[k] = Make((1.0 + cw) / 2.0, -(1.0 + cw), (1.0 + cw) / 2.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha);
    }
    const size_t frames = samples.size() / size_t(channels);
    double total = 0.0, above = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        double x = 0.0;
        for (int c = 0; c < channels; ++c) x += samples[i * size_t(channels) + size_t(c)];
        double y = x;
        for (Section& s : sections) y = s.Run(y);
        total += x * x;
        above += y * y;
    }
    return total > 0.0 ? std::min(1.0, above / total) : 0.0;
}

} // namespace Platform::Measure
