// Deadlines of the capped loop: a steady period whatever each frame's work, and a late frame shown
// at once without a catch-up burst after it.
#include <gtest/gtest.h>

#include <vector>

#include "app/FramePacer.h"

namespace {

using Vordane::App::FramePacer;

// Each frame finishes `work[i]` seconds after the previous present; the presents that follow.
std::vector<double> Presents(const std::vector<double>& work, double period = 0.016) {
    FramePacer pacer(period);
    std::vector<double> presents;
    double shown = 0.0;
    for (double w : work) {
        shown = pacer.PresentAt(shown + w);
        presents.push_back(shown);
    }
    return presents;
}

TEST(FramePacer, UnevenWorkWithinThePeriodIsShownAtAnEvenPace) {
    const std::vector<double> shown = Presents({0.002, 0.013, 0.004, 0.015, 0.001});
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_DOUBLE_EQ(shown[0], 0.002); // the first frame sets the phase
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_NEAR(shown[i] - shown[i - 1], 0.016, 1e-12) << i;
}

TEST(FramePacer, ALateFrameIsShownAtOnceAndThePaceRestartsFromIt) {
    // The third frame takes 25 ms: shown when done, then full periods again, never a short one.
    const std::vector<double> shown = Presents({0.001, 0.005, 0.025, 0.005, 0.005});
    EXPECT_NEAR(shown[2] - shown[1], 0.025, 1e-12);
    EXPECT_NEAR(shown[3] - shown[2], 0.016, 1e-12);
    EXPECT_NEAR(shown[4] - shown[3], 0.016, 1e-12);
}

} // namespace
