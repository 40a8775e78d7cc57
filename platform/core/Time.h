#pragma once
// Frame timing as the game reads it. Scaled time stops at time scale 0; unscaled and real time do not.
// Inside a fixed step, DeltaTime() is the fixed delta and TimeSinceStart() the fixed-step time.
#include <cstdint>

namespace Platform {

class Time {
public:
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;

    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : unscaledDeltaTime_; }
    double TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    // Wall-clock seconds since the runtime started, read at the start of the frame; unaffected by the
    // time scale and by the delta cap.
    double RealtimeSinceStartup() const { return realtime_; }
    double FixedTime() const { return fixedTime_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) {
        if (dt > 0.0f) fixedDeltaTime_ = dt;
    }
    // Longest frame delta the game sees; a longer pause (a breakpoint, a slow load) is clipped.
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float dt) {
        if (dt > 0.0f) maximumDeltaTime_ = dt;
    }

    // How far the scaled time has run past the last fixed step, as a fraction of a step (0..1): where
    // interpolated bodies are shown between their last two poses.
    float FixedStepFraction() const {
        const double f = fixedAccumulator_ / double(fixedDeltaTime_);
        return f < 0.0 ? 0.0f : (f > 1.0 ? 1.0f : float(f));
    }

    uint64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

private:
    friend class Runtime;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = DefaultFixedDeltaTime;
    float maximumDeltaTime_ = DefaultMaximumDeltaTime;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace Platform
