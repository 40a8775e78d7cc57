#pragma once
// When to present each frame of a capped loop. A frame is finished first (drawn, not yet shown) and
// shown at its deadline, one period after the last; presenting as soon as a frame was drawn and then
// sleeping off the rest of the period lets the driver's variable finishing time into every interval.
// A frame that misses its deadline is shown at once and the deadlines start again from it, so one
// slow frame is not followed by a burst of short ones.
#include <chrono>

namespace Platform {
class Window;
}

namespace Vordane::App {

class FramePacer {
public:
    explicit FramePacer(double periodSeconds) : period_(periodSeconds) {}

    // The time, in the caller's seconds, to present the frame finished at `now`; never before `now`.
    // Call once per frame.
    double PresentAt(double now);

    // Finishes the frame drawn on `window`, sleeps until its deadline and shows it. Returns the
    // seconds the frame worked, from `frameStart` until drawn (the sleep left out).
    float FinishAndPresent(Platform::Window& window, std::chrono::steady_clock::time_point frameStart);

private:
    double period_;
    double deadline_ = 0.0;
    bool started_ = false;
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

} // namespace Vordane::App
