/*
 * Paces a capped loop by working out a deadline for each finished frame, sleeping until it and
 * only then swapping the window.
 */
#include "app/FramePacer.h"

#include <thread>

#include "platform/render/Window.h"

namespace Vordane::App {

double FramePacer::PresentAt(double now) {
    if (started_) deadline_ += period_;
    // With a period of 0.02 s, frames finished at 1.000, 1.015 and 1.050 are presented at 1.000,
    // 1.020 and 1.050.
    if (!started_ || now > deadline_) deadline_ = now; // first frame, or late: show it now
    started_ = true;
    return deadline_;
}

float FramePacer::FinishAndPresent(Platform::Window& window, std::chrono::steady_clock::time_point frameStart) {
    using Clock = std::chrono::steady_clock;
    window.Finish();
    const Clock::time_point done = Clock::now();
    const double at = PresentAt(std::chrono::duration<double>(done - epoch_).count());
    std::this_thread::sleep_until(epoch_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at)));
    window.Swap();
    return std::chrono::duration<float>(done - frameStart).count();
}

} // namespace Vordane::App
