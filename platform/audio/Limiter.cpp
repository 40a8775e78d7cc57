#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Limiter::Limiter(int rate, const LimiterSettings& settings) {
    rate = rate > 0 ? rate : 48000;
    master_ = float(std::pow(10.0, -std::max(0.0f, settings.headroomDb) / 20.0));
    ceiling_ = std::clamp(settings.ceiling, 0.01f, 1.0f);
    lookahead_ = std::clamp(int(std::lround(settings.lookaheadMs * 0.001 * rate)), 1, MaxLookaheadFrames);
    release_ = 1.0 - std::exp(-1.0 / (std::max(1.0f, settings.releaseMs) * 0.001 * rate));
    required_.fill(1.0f);
    minima_.fill(1.0f);
    minimaSum_ = double(lookahead_);
}

void Limiter::Process(float* stereo, int frames) {
    for (int done = 0; done < frames; done += Chunk) ProcessChunk(stereo + 2 * done, std::min(Chunk, frames - done));
}

void Limiter::ProcessChunk(float* __restrict out, int frames) {
    const int d = lookahead_, n = d + frames;
    float* __restrict in = input_.data();
    float* __restrict required = required_.data();
    const float master = master_, ceiling = ceiling_;
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        const float l = out[2 * i] * master, r = out[2 * i + 1] * master;
        in[2 * (d + i)] = l;
        in[2 * (d + i) + 1] = r;
        const float level = std::max(std::fabs(l), std::fabs(r));
        peak = std::max(peak, level);
        required[d + i] = level > ceiling ? ceiling / level : 1.0f;
    }
    if (historyClear_ && gain_ == 1.0 && peak <= ceiling) {
        // Nothing in the look-ahead or in this chunk needs limiting: only the delay.
        std::copy(in, in + 2 * frames, out);
    } else {
        // The minimum over each window of D + 1 gains, from running minimums within blocks of D + 1:
        // a window spans the end of one block and the start of the next.
        float* prefix = prefix_.data();
        float* suffix = suffix_.data();
        for (int start = 0; start < n; start += d + 1) {
            const int end = std::min(start + d + 1, n);
            prefix[start] = required[start];
            for (int i = start + 1; i < end; ++i) prefix[i] = std::min(prefix[i - 1], required[i]);
            suffix[end - 1] = required[end - 1];
            for (int i = end - 2; i >= start; --i) suffix[i] = std::min(suffix[i + 1], required[i]);
        }
        // Locals, so that the running values stay in registers while the output is written.
        const double inverse = 1.0 / double(d), release = release_;
        double sum = minimaSum_, gain = gain_;
        float lowest = lowest_;
        int at = minimaAt_;
        float* minima = minima_.data();
        for (int i = 0; i < frames; ++i) {
            const float minimum = std::min(suffix[i], prefix[d + i]);
            sum += double(minimum) - double(minima[at]);
            minima[at] = minimum;
            if (++at == d) at = 0;
            // Averaging D minimums of windows that all hold the delayed frame keeps the gain at or under
            // what that frame needs; rising only slowly keeps it there.
            const double wanted = std::min(1.0, sum * inverse);
            gain = std::min(wanted, gain + (wanted - gain) * release);
            if (gain > 1.0 - 1e-6 && wanted == 1.0) gain = 1.0;
            const float g = float(gain);
            out[2 * i] = in[2 * i] * g;
            out[2 * i + 1] = in[2 * i + 1] * g;
            lowest = std::min(lowest, g);
        }
        minimaSum_ = sum;
        gain_ = gain;
        lowest_ = lowest;
        minimaAt_ = at;
    }
    // What is still to come out, and the gains it needs, move to the front for the next chunk.
    std::copy(in + 2 * frames, in + 2 * n, in);
    std::copy(required + frames, required + n, required);
    historyClear_ = std::all_of(required, required + d, [](float g) { return g == 1.0f; });
}

float Limiter::TakeLowestGain() {
    const float lowest = lowest_;
    lowest_ = float(gain_);
    return lowest;
}

} // namespace Platform
