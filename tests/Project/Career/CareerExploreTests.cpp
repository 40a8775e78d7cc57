/*
 * Drives the default career level on autopilot for at most 60 s of game time (3000 steps of 0.02
 * s) and prints a trace: each change of the countdown text, the car's state once a second, and the
 * finish. Beyond the level's presence it asserts nothing.
 */
#include <gtest/gtest.h>

#include "Project/Career/CareerRun.h"

namespace {

using namespace TestSupport;

TEST(CareerExplore, Level0Autopilot) {
    CareerOptions o;
    o.autopilot = true;
    CareerRun run(o);
    ASSERT_NE(run.ActiveLevel(), nullptr);
    std::string last;
    for (int i = 0; i < 3000; ++i) {
        run.Seconds(0.02);
        const std::string c = run.Text("CountdownText");
        if (c != last) { std::printf("t=%.2f countdown '%s' control=%d\n", i * 0.02, c.c_str(), int(run.Car().canControll)); last = c; }
        if (i % 50 == 0) {
            auto p = run.CarTransform().Position();
            std::printf("t=%.2f car (%.1f %.1f %.1f) cp=%d speed=%.1f time=%s\n", i * 0.02, p.x, p.y, p.z, run.Chain().CurrentIndex(),
                        run.Car().CurrentSpeed(), run.Text("LevelTimeText").c_str());
        }
        if (run.Judge() && run.Judge()->Finished()) { std::printf("finished at %.2f\n", i * 0.02); break; }
    }
}

} // namespace
