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
    minima_.fill(1.0f);
    minimaSum_ = double(lookahead_);
    queue_[0] = Entry{-1, 1.0f};
    queueSize_ = 1;
}

void Limiter::Push(float required) {
    constexpr int Capacity = int(std::tuple_size_v<decltype(queue_)>);
    while (queueSize_ > 0 && queue_[size_t((queueFront_ + queueSize_ - 1) % Capacity)].gain >= required) --queueSize_;
    queue_[size_t((queueFront_ + queueSize_) % Capacity)] = Entry{frame_, required};
    ++queueSize_;
    while (queue_[size_t(queueFront_)].frame < frame_ - lookahead_) {
        queueFront_ = (queueFront_ + 1) % Capacity;
        --queueSize_;
    }
}

void Limiter::Process(float* stereo, int frames) {
    if (frames <= 0) return;
    const float master = master_;
    float peak = 0.0f;
    for (int i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(stereo[i]));
    const bool idle = gain_ == 1.0 && queueSize_ == 1 && queue_[size_t(queueFront_)].gain == 1.0f &&
                      minimaSum_ == double(lookahead_);
    if (idle && peak * master <= ceiling_) {
        // Nothing in the look-ahead or in this block needs limiting: only the gain and the delay.
        for (int i = 0; i < frames; ++i) {
            float* d = &delay_[size_t(2 * delayAt_)];
            const float l = d[0], r = d[1];
            d[0] = stereo[2 * i] * master;
            d[1] = stereo[2 * i + 1] * master;
            stereo[2 * i] = l;
            stereo[2 * i + 1] = r;
            if (++delayAt_ == lookahead_) delayAt_ = 0;
        }
        frame_ += frames;
        queue_[size_t(queueFront_)].frame = frame_ - 1;
        return;
    }
    const double inverse = 1.0 / double(lookahead_);
    for (int i = 0; i < frames; ++i) {
        const float l = stereo[2 * i] * master, r = stereo[2 * i + 1] * master;
        const float level = std::max(std::fabs(l), std::fabs(r));
        Push(level > ceiling_ ? ceiling_ / level : 1.0f);
        const float minimum = queue_[size_t(queueFront_)].gain;
        minimaSum_ += double(minimum) - double(minima_[size_t(minimaAt_)]);
        minima_[size_t(minimaAt_)] = minimum;
        if (++minimaAt_ == lookahead_) minimaAt_ = 0;
        // Averaging D minimums of windows that all hold the delayed frame keeps the gain at or under
        // what that frame needs; rising only slowly keeps it there.
        const double wanted = std::min(1.0, minimaSum_ * inverse);
        gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * release_;
        if (gain_ > 1.0 - 1e-6 && wanted == 1.0) gain_ = 1.0;
        float* d = &delay_[size_t(2 * delayAt_)];
        const float g = float(gain_);
        stereo[2 * i] = d[0] * g;
        stereo[2 * i + 1] = d[1] * g;
        d[0] = l;
        d[1] = r;
        if (++delayAt_ == lookahead_) delayAt_ = 0;
        lowest_ = std::min(lowest_, g);
        ++frame_;
    }
}

float Limiter::TakeLowestGain() {
    const float lowest = lowest_;
    lowest_ = float(gain_);
    return lowest;
}

} // namespace Platform
