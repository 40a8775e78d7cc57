#pragma once
// The mixer's last stage: a master gain that leaves headroom for voices piling up, then a look-ahead
// peak limiter that holds the sum under a ceiling without ever clipping. The gain it applies is at most
// what every sample within the look-ahead needs (a sliding minimum, then averaged over the look-ahead so
// it glides down rather than steps), and it recovers slowly, so a crash over the engine ducks the mix
// smoothly and a single voice at a normal level passes untouched. It delays the sound by the
// look-ahead. No allocation, no locks: it runs in the device callback.
#include <array>
#include <cstdint>

namespace Platform {

struct LimiterSettings {
    float headroomDb = 4.0f;     // the master gain is -headroomDb
    float ceiling = 0.891f;      // -1 dBFS: no sample leaves above it
    float lookaheadMs = 1.5f;    // also the attack: the gain is down before the peak arrives
    float releaseMs = 150.0f;    // time constant of the recovery after a peak
};

class Limiter {
public:
    static constexpr int MaxLookaheadFrames = 512;

    explicit Limiter(int rate, const LimiterSettings& settings = {});

    // Interleaved stereo, in place.
    void Process(float* stereo, int frames);

    // The gain (after the master gain) applied to the last frame: 1 when nothing was limited.
    float Gain() const { return float(gain_); }
    // Smallest gain applied since the last call; for tests and diagnostics.
    float TakeLowestGain();
    int LookaheadFrames() const { return lookahead_; }
    float MasterGain() const { return master_; }

private:
    void Push(float required);

    float master_;
    float ceiling_;
    int lookahead_;    // D: frames of delay and of the averaging window
    double release_;   // per-frame share of the way back up
    // Delay line of D stereo frames.
    std::array<float, 2 * MaxLookaheadFrames> delay_{};
    int delayAt_ = 0;
    // Monotonic queue of (frame, required gain) over the last D + 1 frames: its front is their minimum.
    struct Entry {
        int64_t frame;
        float gain;
    };
    std::array<Entry, MaxLookaheadFrames + 2> queue_{};
    int queueFront_ = 0, queueSize_ = 0;
    // The last D sliding minimums and their sum.
    std::array<float, MaxLookaheadFrames> minima_{};
    int minimaAt_ = 0;
    double minimaSum_;
    int64_t frame_ = 0;
    double gain_ = 1.0;
    float lowest_ = 1.0f;
};

} // namespace Platform
