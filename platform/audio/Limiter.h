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
    static constexpr int MaxLookaheadFrames = 256;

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
    static constexpr int Chunk = 256;
    void ProcessChunk(float* __restrict stereo, int frames);

    float master_;
    float ceiling_;
    int lookahead_;  // D: frames of delay and of the averaging window
    double release_; // per-frame share of the way back up
    // The D frames still to come out (master gain applied) and then the chunk's, with the gain each
    // frame needs; the same layout for both, so frame k of one is frame k of the other.
    std::array<float, 2 * (MaxLookaheadFrames + Chunk)> input_{};
    std::array<float, MaxLookaheadFrames + Chunk> required_{};
    // Running minimums within blocks of D + 1 (van Herk / Gil-Werman): forwards and backwards.
    std::array<float, MaxLookaheadFrames + Chunk> prefix_{}, suffix_{};
    // The last D sliding minimums and their sum.
    std::array<float, MaxLookaheadFrames> minima_{};
    int minimaAt_ = 0;
    double minimaSum_;
    bool historyClear_ = true; // every gain still in the look-ahead is 1
    double gain_ = 1.0;
    float lowest_ = 1.0f;
};

} // namespace Platform
