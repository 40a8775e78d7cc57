// The starter car on flat ground, driven through its controller: reference figures of a small car.
#include <gtest/gtest.h>

#include <cmath>

#include "Project/Cars/ProvingGround.h"
#include "Content/Cars/Hatchback.h"

namespace {

using namespace Platform;

// The hatchback as its own spec builds it (the roster file may tune it otherwise).
struct Proving : CarsTest::ProvingGround {
    Proving() : ProvingGround(Vordane::HatchbackSpec()) {}
    float Z() const { return body->Position().z; }
};

TEST(Hatchback, AcceleratesBrakesAndStandsStill) {
    Proving p;
    // Standing with no input: the idle braking holds it.
    const Vector3 rest = p.body->Position();
    p.Run(10.0f);
    EXPECT_LT((p.body->Position() - rest).Magnitude(), 0.01f);

    // 0-100 km/h.
    p.car->Move(1, 0, false);
    float seconds = 0;
    while (p.car->CurrentSpeed() < 100.0f && seconds < 30.0f) {
        p.t.Frame(0.02);
        seconds += 0.02f;
    }
    std::printf("0-100 km/h: %.2f s\n", seconds);
    EXPECT_GE(seconds, 6.0f);
    EXPECT_LE(seconds, 14.0f);

    // Full braking from 100 km/h (throttle held back: front brakes full, rear half).
    p.car->Move(-1, 0, false);
    const float start = p.Z();
    float t = 0;
    while (p.car->CurrentSpeed() > 0.5f && t < 20.0f) {
        p.t.Frame(0.02);
        t += 0.02f;
    }
    const float distance = p.Z() - start;
    std::printf("100-0 km/h: %.1f m in %.2f s\n", distance, t);
    EXPECT_GE(distance, 35.0f);
    EXPECT_LE(distance, 55.0f);
    // Straight line throughout.
    EXPECT_LT(std::fabs(p.body->Position().x), 0.5f);
}

} // namespace
