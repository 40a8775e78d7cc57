#pragma once
// Where a frame's time goes, from hooks at both ends of the runtime's phases: the scene requests
// (a switch's build, activation and the old scene's teardown), the input hooks, the fixed steps (pending starts and
// FixedUpdate, then the physics and other step hooks), Update (with the pending starts outside a
// step, and routines), the late part (animation hooks, LateUpdate, the destroy flush), the UI's
// layout and audio, the render hooks, the frame-end hooks (saving), and what the caller does after
// the frame (swap, finish). Call Begin before the frame and End after everything the caller times.
#include <array>
#include <chrono>
#include <cstdio>
#include <limits>

#include "platform/core/Runtime.h"

namespace Bench {

class FramePhases {
public:
    enum Phase { Scene, Input, Fixed, Physics, Update, Late, Ui, Render, FrameEnd, Present, Count };
    static constexpr std::array<const char*, Count> Names{"scene", "input", "fixed", "physics", "update", "late",
                                                          "ui", "render", "frame_end", "present"};
    using Ms = std::array<double, Count>;

    explicit FramePhases(Platform::Runtime& runtime) : runtime_(runtime) {
        using Platform::FramePhase;
        constexpr int first = std::numeric_limits<int>::min(), last = std::numeric_limits<int>::max();
        // Each mark closes the phase running since the previous mark.
        hooks_ = {
            runtime.AddHook(FramePhase::Input, first, [this] { Mark(Scene); }),
            runtime.AddHook(FramePhase::Input, last, [this] { Mark(Input); }),
            runtime.AddHook(FramePhase::FixedStep, first, [this] { Mark(Fixed); }),
            runtime.AddHook(FramePhase::FixedStep, last, [this] { Mark(Physics); }),
            runtime.AddHook(FramePhase::Animation, first, [this] { Mark(Update); }),
            runtime.AddHook(FramePhase::Layout, first, [this] { Mark(Late); }),
            runtime.AddHook(FramePhase::Render, first, [this] { Mark(Ui); }),
            runtime.AddHook(FramePhase::Render, last, [this] { Mark(Render); }),
        };
    }
    ~FramePhases() {
        for (Platform::HookId id : hooks_) runtime_.RemoveHook(id);
    }
    FramePhases(const FramePhases&) = delete;
    FramePhases& operator=(const FramePhases&) = delete;

    void Begin() {
        ms_ = {};
        last_ = Clock::now();
    }
    // The frame-end hooks run last in a frame; the caller's own work after it is the present.
    void AfterFrame() { Mark(FrameEnd); }
    void End() { Mark(Present); }
    const Ms& Last() const { return ms_; }

    // Names the frame's phases that took at least `atLeastMs`, for a log line.
    static void Print(std::FILE* out, const char* label, double totalMs, const Ms& ms, double atLeastMs = 0.5) {
        std::fprintf(out, "%s %6.1f ms:", label, totalMs);
        for (int i = 0; i < Count; ++i)
            if (ms[size_t(i)] >= atLeastMs) std::fprintf(out, " %s %.1f", Names[size_t(i)], ms[size_t(i)]);
        std::fprintf(out, "\n");
    }

private:
    using Clock = std::chrono::steady_clock;
    void Mark(Phase phase) {
        const Clock::time_point now = Clock::now();
        ms_[size_t(phase)] += std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }

    Platform::Runtime& runtime_;
    std::array<Platform::HookId, 8> hooks_{};
    Ms ms_{};
    Clock::time_point last_ = Clock::now();
};

} // namespace Bench
