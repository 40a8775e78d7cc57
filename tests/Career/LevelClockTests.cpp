// The judge's clock keeps game time at any frame rate, and a finish in time never stores more than
// the limit.
#include <gtest/gtest.h>

#include "Career/ParkingManager.h"
#include "platform/core/Scene.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Steps one ParkingManager with a fixed frame time and adds up dt in sinceGo, so the judge's clock
// is checked against a sum it has no part in.
struct Clock {
    TestSupport::TestRuntime t;
    ParkingManager* judge = nullptr;
    double dt;
    double sinceGo = 0.0;

    explicit Clock(double frame, int limitSeconds) : dt(frame) {
        t.Load([this](Scene& scene) { judge = &scene.CreateObject("Judge").AddComponent<ParkingManager>(); }, "Test", dt);
        LevelParkingData data;
        data.LevelIndex = 12;
        data.TimeLimited = true;
        data.Seconds = limitSeconds;
        judge->Initialize(data);
        // This frame goes straight to the runtime, so sinceGo stays 0 until StartLevel has been
        // called.
        t.Frame(dt);
        judge->StartLevel(); // "GO!"
    }
    void Frame() {
        t.Frame(dt);
        sinceGo += dt;
    }
    // Tests done before each frame; limit ends the loop if the condition never comes, so a stuck
    // clock fails the test and does not hang it.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        while (!done() && sinceGo < limit) Frame();
        return done();
    }
};

TEST(LevelClock, AFiftySecondLimitRunsOutFiftySecondsAfterGoAtEveryFrameRate) {
    for (const double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        Clock c(1.0 / fps, 50);
        ASSERT_TRUE(c.RunUntil([&] { return c.judge->TimeRanOut(); }, 60.0));
        EXPECT_GE(c.sinceGo, 50.0);
        // The slack of 0.2 s is six frames at 30 fps.
        EXPECT_LE(c.sinceGo, 50.2);
        EXPECT_EQ(c.judge->TimeText(), "00:00:00");
    }
}

TEST(LevelClock, AFinishOnTheLastFrameInTimeStoresNoMoreThanTheLimit) {
    for (const double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        Clock c(1.0 / fps, 50);
        // The finish lands on the frame the clock reaches zero, before the time-out is seen.
        ASSERT_TRUE(c.RunUntil([&] {
            const int64_t left = c.judge->RemainingMilliseconds();
            // True within one frame of zero, rounded up to whole milliseconds: 33 + 1 = 34 at 30
            // fps, 16 + 1 = 17 at 60 and 6 + 1 = 7 at 144.
            return left > 0 && left <= int64_t(c.dt * 1000.0) + 1;
        }, 60.0));
        c.judge->CrossedFinish();
        c.Frame();
        ASSERT_TRUE(c.judge->Finished());
        EXPECT_TRUE(c.judge->Result().inTime);
        EXPECT_LE(c.judge->Result().seconds, 50.0);
        EXPECT_GT(c.judge->Result().seconds, 49.9);
    }
}

} // namespace
