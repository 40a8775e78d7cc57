/*
 * Prints one level's autopilot drive, sampled every 0.5 s (25 steps of 0.02 s), for at most 80 s.
 * It runs only when TRACE_LEVEL is set and is skipped otherwise; atoi reads the value, so text
 * without a number selects level 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Project/Career/CareerRun.h"

namespace {

using namespace TestSupport;

TEST(CareerTrace, One) {
    const char* env = std::getenv("TRACE_LEVEL");
    if (!env) GTEST_SKIP();
    CareerOptions o;
    o.autopilot = true;
    o.levelId = std::atoi(env);
    CareerRun run(o);
    for (int i = 0; i < 4000; ++i) {
        run.Seconds(0.02);
        if (i % 25 == 0) {
            auto p = run.CarTransform().Position();
            auto f = run.CarTransform().Forward();
            std::printf("t=%.1f car(%.1f,%.1f) fwd(%.2f,%.2f) cp=%d hits=%d v=%.1f\n", i * 0.02, p.x + 32.5f, p.z - 32.5f, f.x, f.z,
                        run.Chain().CurrentIndex(), run.Judge() ? run.Judge()->CollisionCount : -1, run.Car().CurrentSpeed());
        }
        if (run.Judge() && run.Judge()->Finished()) break;
    }
}

} // namespace
