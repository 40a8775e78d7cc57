/*
 * Imposes a velocity on a simulated car, steps frames and checks what the controller makes of it:
 * drag, brake and motor torque, lights, steering, gears, revs and the landing event. Apart from
 * the last test, each starts from a fresh FreeCar, because gear, speed and landing state carry
 * over from frame to frame. Inputs go straight into the controller's fields before a step, and
 * results are read from the wheels, body and lights after it.
 */
#include <gtest/gtest.h>

#include "CarFixture.h"

namespace {

using namespace Platform;
using CarTest::FreeCar;

// Multiplies km/h into the m/s that velocities use: 36 * Kmh is 10 m/s.
constexpr float Kmh = 1.0f / 3.6f;

TEST(VehicleController, DragSwitchesAtMaxSpeed) {
    struct Case {
        float kmh;
        float drag;
    };
    // 74.0 equals maxSpeed and already gets the higher drag, so the limit itself counts as
    // reached.
    for (const Case c : {Case{73.9f, 0.1f}, Case{74.0f, 0.3f}, Case{120.0f, 0.3f}, Case{0.0f, 0.1f}}) {
        FreeCar f;
        f.car->maxSpeed = 74.0f;
        f.car->currentSpeed = c.kmh; // the engine step reads the previous frame's speed
        f.t.Frame(0.02);
        EXPECT_FLOAT_EQ(f.body->Drag(), c.drag) << c.kmh << " km/h";
    }
}

TEST(VehicleController, BrakeAndLightTable) {
    struct Case {
        const char* what;
        float throttle;
        bool hand;
        bool movingBackwards;
        float front, rear; // brake torque as a fraction of brakePower
        float brakeLight, reverseLight, tailIntensity;
        float motorFraction; // of enginePower, before the gear factor
    };
    // Braking against the motion puts the throttle's size on the front wheels and half of it on
    // the rear: -0.5 gives 0.5 and 0.25. Reverse drive is capped at -0.5, not halved: -1 gives
    // -0.5, yet -0.5 stays -0.5 and -0.05 stays -0.05. Standing still counts as forward motion, so
    // only reverse throttle brakes there.
    const Case cases[] = {
        {"coasting forward band", 0.05f, false, false, 0.2f, 0.2f, 0, 0, 0, 0.05f},
        {"coasting backward band", -0.05f, false, false, 0.2f, 0.2f, 0, 0, 0, -0.05f},
        {"0.08 drives", 0.08f, false, false, 0, 0, 0, 0, 0, 0.08f},
        {"full throttle with the motion", 1, false, false, 0, 0, 0, 0, 0, 1},
        {"reverse throttle at rest brakes", -1, false, false, 1, 0.5f, 1, 0, 0.1f, -0.5f},
        {"half reverse against motion", -0.5f, false, false, 0.5f, 0.25f, 1, 0, 0.1f, -0.5f},
        {"forward throttle while rolling back", 1, false, true, 1, 0.5f, 1, 0, 0.1f, 1},
        {"reversing", -1, false, true, 0, 0, 0, 1, 0, -0.5f},
    };
    for (const Case& c : cases) {
        FreeCar f;
        // A factor of 1 in all ten gears leaves motor torque as throttle times enginePower.
        f.car->gearsPower.assign(10, 1.0f);
        f.car->throttleInput = c.throttle;
        f.car->handBrake = c.hand;
        f.Drive({0, 0, c.movingBackwards ? -2.0f : 0.0f});
        const float bp = f.car->brakePower, ep = f.car->enginePower;
        EXPECT_FLOAT_EQ(f.wheels[0]->BrakeTorque(), c.front * bp) << c.what;
        EXPECT_FLOAT_EQ(f.wheels[1]->BrakeTorque(), c.front * bp) << c.what;
        EXPECT_FLOAT_EQ(f.wheels[2]->BrakeTorque(), c.rear * bp) << c.what;
        EXPECT_FLOAT_EQ(f.wheels[3]->BrakeTorque(), c.rear * bp) << c.what;
        EXPECT_FLOAT_EQ(f.brake->intensity, c.brakeLight) << c.what;
        EXPECT_FLOAT_EQ(f.reverse->intensity, c.reverseLight) << c.what;
        EXPECT_FLOAT_EQ(f.tail->GetFloat("_Intensity"), c.tailIntensity) << c.what;
        EXPECT_FLOAT_EQ(f.wheels[2]->MotorTorque(), c.motorFraction * ep) << c.what;
        EXPECT_FLOAT_EQ(f.wheels[3]->MotorTorque(), c.motorFraction * ep) << c.what;
    }
}

TEST(VehicleController, HandBrakeKeepsTheFrontBrakesItFound) {
    FreeCar f;
    f.car->throttleInput = -1;
    f.Drive({0, 0, 0});
    const float front = f.wheels[0]->BrakeTorque();
    // The front brakes must already be on, or the comparison below could pass with both values at
    // zero.
    ASSERT_FLOAT_EQ(front, f.car->brakePower);
    f.car->handBrake = true;
    f.Drive({0, 0, 0});
    EXPECT_FLOAT_EQ(f.wheels[0]->BrakeTorque(), front);
    // Reverse throttle alone would leave the rear at half of brakePower; the hand brake lifts it
    // to the full value.
    EXPECT_FLOAT_EQ(f.wheels[2]->BrakeTorque(), f.car->brakePower);
    EXPECT_FLOAT_EQ(f.brake->intensity, 1.0f);
}

TEST(VehicleController, SteeringLockFallsWithSpeed) {
    FreeCar f;
    f.car->steerInput = 1;
    f.Drive({0, 0, 0});
    EXPECT_FLOAT_EQ(f.wheels[0]->SteerAngle(), 45.0f);
    // The lock runs linearly from 45 degrees at rest to 10 at maxSpeed: halfway is 45 - 0.5 * 35 =
    // 27.5. Stored speed, local velocity and body velocity are all set to agree, whichever of them
    // the frame reads.
    f.car->currentSpeed = 37.0f; // half of maxSpeed
    f.car->localVel = {0, 0, 37.0f * Kmh};
    f.body->SetVelocity({0, 0, 37.0f * Kmh});
    f.t.Frame(0.02);
    EXPECT_NEAR(f.wheels[1]->SteerAngle(), 27.5f, 0.05f);
    // Above maxSpeed the lock stays at 10 degrees and does not keep falling.
    f.Drive({0, 0, 100 * Kmh});
    EXPECT_FLOAT_EQ(f.wheels[0]->SteerAngle(), 10.0f);
}

TEST(VehicleController, GearsStayInBoundsAndDropToZeroWhenReversing) {
    FreeCar f;
    // Nine shifts of 0.05 s fit easily into the 150 frames of 0.02 s, which last 3 s.
    f.car->GearShiftDelay = 0.05f;
    // 290 km/h is in the top band: the gearbox climbs one gear per shift delay and stops at 9.
    f.Drive({0, 0, 290 * Kmh}, 150);
    EXPECT_EQ(f.car->currentGear, 9);
    f.Drive({0, 0, 400 * Kmh}, 20);
    EXPECT_EQ(f.car->currentGear, 9);
    // Rolling backwards forces gear 0 within 0.01 s (the next frames).
    f.Drive({0, 0, -1}, 3);
    EXPECT_EQ(f.car->currentGear, 0);
    f.Drive({0, 0, 0}, 30);
    EXPECT_EQ(f.car->currentGear, 0);
}

TEST(VehicleController, WithControlOffRevsSpeedsAndPosesStillUpdate) {
    FreeCar f(false);
    f.car->throttleInput = 1;
    // The full length of (3, 4, 12) is 13 m/s, or 46.8 km/h; without the vertical 4 it is about
    // 12.4 m/s, or 44.5 km/h.
    f.Drive({3, 4, 12}, 3);
    EXPECT_FLOAT_EQ(f.wheels[2]->MotorTorque(), 0.0f); // untouched
    EXPECT_NEAR(f.car->CurrentSpeed(), 13.0f * 3.6f, 0.05f);
    // The read-out ignores the vertical component.
    EXPECT_NEAR(f.car->EngineSpeed(), std::sqrt(3.0f * 3.0f + 12.0f * 12.0f) * 3.6f, 0.05f);
    EXPECT_GT(f.car->Revs, 0.0f);
    // The visible wheels follow the moving car.
    const Vector3 before = f.car->Wheel_Transforms[0]->GetTransform().Position();
    f.Drive({3, 4, 12}, 1);
    const Vector3 moved = f.car->Wheel_Transforms[0]->GetTransform().Position() - before;
    EXPECT_NEAR(moved.z, 12.0f * 0.02f, 0.02f);
}

TEST(VehicleController, LandedOnGroundIsRaisedOnce) {
    FreeCar f;
    int landed = 0;
    f.car->LandedOnGround.Add([&] { ++landed; });
    f.Drive({0, -1, 0}, 3);
    EXPECT_EQ(landed, 0);
    // The event needs the vertical speed to turn from falling to rising; the second fall and rise
    // below must not raise it again.
    f.Drive({0, 0.5f, 0}, 2);
    EXPECT_EQ(landed, 1);
    f.Drive({0, -1, 0}, 2);
    f.Drive({0, 1, 0}, 2);
    EXPECT_EQ(landed, 1);
}

TEST(VehicleController, RevsCurve) {
    // The values fit 1 - (1 - x)^2: 0.5 gives 0.75. ULerp does not clamp: 2 + (4 - 2) * 1.5 = 5.
    EXPECT_FLOAT_EQ(VehicleController2017::CurveFactor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(VehicleController2017::CurveFactor(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(VehicleController2017::ULerp(2.0f, 4.0f, 1.5f), 5.0f);
}

} // namespace
