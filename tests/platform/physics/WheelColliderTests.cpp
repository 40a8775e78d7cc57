// The wheel collider driving the four-wheel test chassis on a triangle-mesh ground: standing still,
// landing, braking, turning and accelerating, with reference figures printed for the record.
#include <gtest/gtest.h>

#include <cstdio>

#include "PhysicsTestSupport.h"

namespace {

using namespace Platform;
using namespace PhysicsTest;


struct RestCase {
    const char* name;
    float grade;
    float frontBrake;   // N·m on each front wheel
    float rearBrake;    // N·m on each rear wheel
    bool mayFallAsleep; // false holds the body awake, so the tyres alone keep it still
};

class WheelRest : public ::testing::TestWithParam<RestCase> {};

// Dropped a few centimetres onto the ground, the car settles and then stays within 1 cm for 10 s,
// with zero input on flat ground and with the brakes held on a 12 % slope.
TEST_P(WheelRest, StandsStillForTenSeconds) {
    const RestCase c = GetParam();
    World w;
    Car car;
    w.Load([&](Scene& s) {
        BuildGround(s, c.grade);
        car = BuildCar(s, OnGround(c.grade, 0.0f, 0.05f), SlopeRotation(c.grade));
        car.Brake(c.frontBrake, 0, 1);
        car.Brake(c.rearBrake, 2, 3);
        if (!c.mayFallAsleep) car.body->SetSleepThresholds(0.0f, 0.0f);
    });
    w.Seconds(2.0f);
    const Vector3 settled = car.Position();
    EXPECT_NEAR(Vector3::Distance(settled, OnGround(c.grade, 0.0f)), 0.0f, 0.05f) << "rests near its target height";
    w.Seconds(10.0f);
    const float drift = Vector3::Distance(car.Position(), settled);
    std::printf("[ %s ] drift over 10 s: %.5f m, sleeping %d\n", c.name, drift, int(car.body->IsSleeping()));
    EXPECT_LT(drift, 0.01f);
    EXPECT_EQ(car.body->IsSleeping(), c.mayFallAsleep);
    for (WheelCollider* wheel : car.wheels) EXPECT_TRUE(wheel->IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelRest,
                         ::testing::Values(RestCase{"Flat", 0.0f, 0.0f, 0.0f, true},
                                           RestCase{"FlatAwake", 0.0f, 0.0f, 0.0f, false},
                                           RestCase{"FlatBrakedAwake", 0.0f, 1400.0f, 1400.0f, false},
                                           RestCase{"Slope12Braked", 0.12f, 1400.0f, 1400.0f, true},
                                           RestCase{"Slope12BrakedAwake", 0.12f, 1400.0f, 1400.0f, false},
                                           RestCase{"Slope12RearBrakesAwake", 0.12f, 0.0f, 1400.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A car let go of at a height over flat ground.
struct Dropped {
    World w;
    Car car;
    explicit Dropped(float height) {
        w.Load([&](Scene& s) {
            BuildGround(s);
            car = BuildCar(s, OnGround(0.0f, 0.0f, height));
        });
    }
};

TEST(WheelCollider, DropFromTwoMetresEndsRestingOnTheGround) {
    Dropped drop(2.0f);
    World& w = drop.w;
    Car& car = drop.car;
    float lowest = 10.0f;
    for (int i = 0; i < 200; ++i) {
        w.Steps(1);
        lowest = std::min(lowest, car.Position().y);
    }
    std::printf("[ drop ] lowest body height %.3f m, final %.3f m\n", lowest, car.Position().y);
    EXPECT_GT(lowest, 0.25f) << "the box (0.25 m below its centre) never went through the ground";
    EXPECT_NEAR(car.Position().y, Car::RestHeight, 0.03f);
    EXPECT_LT(car.Speed(), 0.05f);
    for (WheelCollider* wheel : car.wheels) EXPECT_TRUE(wheel->IsGrounded());
}

// A jump's landing: 8 m of fall meets the ground at 12.5 m/s, past what the springs can take. The bump
// stop catches it without handing the energy back: the body does not bounce back up into the air.
TEST(WheelCollider, AHardLandingIsCaughtWithoutABounce) {
    Dropped drop(8.0f);
    World& w = drop.w;
    Car& car = drop.car;
    auto anyDown = [&car] {
        for (WheelCollider* wheel : car.wheels)
            if (wheel->IsGrounded()) return true;
        return false;
    };
    while (!anyDown()) w.Steps(1);
    float highest = 0.0f;
    int airSteps = 0;
    for (int i = 0; i < 150; ++i) {
        w.Steps(1);
        highest = std::max(highest, car.Position().y);
        airSteps += anyDown() ? 0 : 1;
    }
    std::printf("[ hard landing ] highest body height after touching down %.3f m (rest %.3f m), %d steps in the air\n", highest,
                Car::RestHeight, airSteps);
    EXPECT_EQ(airSteps, 0);
    EXPECT_NEAR(car.Position().y, Car::RestHeight, 0.03f);
    for (WheelCollider* wheel : car.wheels) EXPECT_TRUE(wheel->IsGrounded());
}

}  // namespace

namespace {

// Reference figures. The car starts at rest on flat ground, is set moving by hand where needed, and
// is driven through its wheel colliders only (drag 0, as no controller exists here).
struct Drive : ::testing::Test {
    World w;
    Car car;
    void SetUp() override {
        w.Load([&](Scene& s) {
            BuildGround(s);
            car = BuildCar(s, OnGround(0.0f, -150.0f));
        });
        w.Seconds(1.0f);
    }
    // Sets the car rolling forwards at `speed` and coasts for a second so the wheels spin up to match.
    void Launch(float speed) {
        car.body->SetVelocity(car.root->GetTransform().Forward() * speed);
        w.Seconds(1.0f);
    }
};

TEST_F(Drive, FullBrakingFrom100KmhStopsIn35To55Metres) {
    Launch(27.78f);
    const Vector3 start = car.Position();
    // The car controller's full braking: its brake power on the front wheels, half of it at the rear.
    car.Brake(1400.0f, 0, 1);
    car.Brake(700.0f, 2, 3);
    int steps = 0;
    while (car.Speed() > 0.05f && steps < 1000) {
        w.Steps(1);
        ++steps;
    }
    const float distance = Vector3::Distance(start, car.Position());
    std::printf("[ brake ] 100-0 km/h in %.1f m, %.2f s\n", distance, steps * Step);
    EXPECT_GT(distance, 35.0f);
    EXPECT_LT(distance, 55.0f);
    EXPECT_LT(std::fabs(car.Position().x - start.x), 0.5f) << "stays straight";
}

TEST_F(Drive, LockedWheelsStopLaterThanBrakesAtTheGripLimit) {
    Launch(27.78f);
    const Vector3 start = car.Position();
    car.Brake(5000.0f);
    int steps = 0;
    while (car.Speed() > 0.05f && steps < 1000) {
        w.Steps(1);
        ++steps;
    }
    ASSERT_LT(steps, 1000) << "still moving at " << car.Speed() << " m/s after " << steps << " steps";
    const float distance = Vector3::Distance(start, car.Position());
    std::printf("[ brake ] locked wheels: 100-0 km/h in %.1f m\n", distance);
    EXPECT_NEAR(distance, 27.78f * 27.78f / (2.0f * 0.5f * 9.81f), 10.0f) << "sliding at the asymptote's 0.5 grip";
    for (WheelCollider* wheel : car.wheels) EXPECT_EQ(wheel->Rpm(), 0.0f);
}

TEST_F(Drive, TurningCircleAtWalkingPaceMatchesTheBicycleModel) {
    const float steer = 30.0f;
    car.Steer(steer);
    // Hold about 1.4 m/s with a little motor torque.
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (int i = 0; i < 2500; ++i) {
        const float speed = car.Speed();
        car.Drive(std::clamp((1.4f - speed) * 400.0f, -200.0f, 200.0f));
        w.Steps(1);
        if (i < 1000) continue; // settle into the circle
        // Rear axle centre: the bicycle model's reference point.
        const Vector3 rear = car.root->GetTransform().TransformPoint({0.0f, 0.0f, -1.3f});
        lo = Vector3::Min(lo, rear);
        hi = Vector3::Max(hi, rear);
    }
    const float radius = 0.25f * ((hi.x - lo.x) + (hi.z - lo.z));
    const float model = Car::Wheelbase / std::tan(steer * Math::Deg2Rad);
    std::printf("[ turn ] radius at 30 deg and %.2f m/s: %.2f m (bicycle model %.2f m)\n", car.Speed(), radius, model);
    EXPECT_NEAR(radius, model, 0.15f * model);
}

TEST_F(Drive, RearDriveReaches100KmhInASensibleTime) {
    const float gearFactor = 0.5f; // 1400 N·m × 0.5 on each rear wheel
    car.Drive(1400.0f * gearFactor);
    int steps = 0;
    while (car.Speed() < 27.78f && steps < 2000) {
        w.Steps(1);
        ++steps;
    }
    const float seconds = steps * Step;
    WheelHit hit;
    car.wheels[2]->GetGroundHit(hit);
    std::printf("[ accel ] 0-100 km/h with 700 N·m on each rear wheel: %.2f s (rear slip at 100 km/h %.3f)\n", seconds,
                hit.forwardSlip);
    EXPECT_GT(seconds, 4.0f);
    EXPECT_LT(seconds, 15.0f);
    EXPECT_LT(std::fabs(car.Position().x), 0.5f) << "stays straight";
}

// Driven wheels spin up freely in the air; on landing the tyre's grip must bring them back to the
// road speed, so a car that lands with the throttle held drives on as one that started on the ground.
TEST(WheelCollider, ALandingWithTheThrottleHeldRegainsGrip) {
    const float torque = 1400.0f * 0.5f;
    struct Run {
        float speed, slip;
    };
    auto run = [&](float dropHeight, float torqueFrom) {
        World w;
        Car car;
        w.Load([&](Scene& s) {
            BuildGround(s);
            car = BuildCar(s, OnGround(0.0f, -150.0f, dropHeight));
        });
        // Six seconds of torque from the press.
        for (int i = 0; i < int(std::lround((torqueFrom + 6.0f) / Step)); ++i) {
            car.Drive(float(i) * Step >= torqueFrom ? torque : 0.0f);
            w.Steps(1);
        }
        WheelHit hit;
        car.wheels[2]->GetGroundHit(hit);
        const Vector3 v = car.body->Velocity();
        EXPECT_TRUE(car.wheels[2]->IsGrounded());
        return Run{std::sqrt(v.x * v.x + v.z * v.z), hit.forwardSlip};
    };
    const Run onGround = run(0.0f, 0.5f);
    const Run landed = run(1.2f, 0.0f);
    std::printf("[ accel ] 6 s after the press: pressed on the ground at 0.5 s %.1f m/s (slip %.2f), held through a 1.2 m "
                "drop %.1f m/s (slip %.2f)\n",
                onGround.speed, onGround.slip, landed.speed, landed.slip);
    EXPECT_NEAR(landed.speed, onGround.speed, 0.05f * onGround.speed);
    EXPECT_LT(std::fabs(landed.slip), 2.0f * std::fabs(onGround.slip) + 0.05f) << "gripping again, not spinning";
}

TEST_F(Drive, ZeroInputDoesNotCreepAndTheSlopeRollsAwayWithoutBrakes) {
    car.body->SetSleepThresholds(0.0f, 0.0f);
    const Vector3 start = car.Position();
    w.Seconds(5.0f);
    EXPECT_LT(Vector3::Distance(start, car.Position()), 0.005f);
    // A motor torque wakes and moves it; releasing it leaves it rolling freely.
    car.Drive(300.0f);
    w.Seconds(1.0f);
    car.Drive(0.0f);
    const float rolling = car.Speed();
    w.Seconds(1.0f);
    EXPECT_GT(rolling, 1.0f);
    EXPECT_NEAR(car.Speed(), rolling, 0.05f * rolling) << "free wheels barely slow it";
}

} // namespace

namespace {

TEST(WheelFrictionCurve, RisesToTheExtremumThenEasesToTheAsymptote) {
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Point {
        float slip, value;
    } table[] = {{0.0f, 0.0f}, {0.2f, 0.5f}, {0.4f, 1.0f}, {-0.4f, 1.0f}, {0.6f, 0.75f}, {0.8f, 0.5f}, {3.0f, 0.5f}};
    for (const Point& p : table) EXPECT_NEAR(c.Evaluate(p.slip), p.value, 1e-5f) << "slip " << p.slip;
    EXPECT_GT(c.Evaluate(0.45f), c.Evaluate(0.55f)) << "falls monotonically after the extremum";
    EXPECT_EQ(c.PeakGrip(), 1.0f);
}

TEST(WheelSettings, ImpossibleValuesAreFixedAndReportedOnce) {
    TestSupport::LogCapture log;
    World w;
    Car car;
    w.Load([&](Scene& s) {
        BuildGround(s);
        car = BuildCar(s, OnGround(0.0f, 0.0f));
        car.wheels[0]->settings.radius = -1.0f;
        car.wheels[0]->settings.forwardFriction.asymptoteSlip = std::nanf("");
    });
    w.Steps(20);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(car.wheels[0]->settings.radius, 0.01f);
    EXPECT_EQ(car.wheels[0]->settings.forwardFriction.asymptoteSlip, 0.4f);
    car.wheels[1]->SetBrakeTorque(-5.0f);
    EXPECT_EQ(car.wheels[1]->BrakeTorque(), 0.0f);
}

TEST(WheelCollider, ReadOutsFollowTheBodyAndTheGround) {
    World w;
    Car car;
    w.Load([&](Scene& s) {
        BuildGround(s);
        car = BuildCar(s, OnGround(0.0f, 0.0f));
    });
    w.Seconds(1.0f);
    WheelCollider& front = *car.wheels[0];
    EXPECT_EQ(front.AttachedRigidBody(), car.body);
    EXPECT_NEAR(front.SprungMass(), 1300.0f / 4.0f, 1.0f);
    WheelHit hit;
    ASSERT_TRUE(front.GetGroundHit(hit));
    EXPECT_EQ(hit.collider->Name(), "Ground");
    EXPECT_NEAR(hit.force, 1300.0f * 9.81f / 4.0f, 30.0f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    Vector3 position;
    Quaternion rotation;
    front.GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, 0.33f, 0.01f) << "the wheel sits on the ground, at rest half-way down its travel";
    EXPECT_NEAR(position.x, -0.8f, 1e-3f);

    front.SetSteerAngle(20.0f);
    car.Drive(300.0f);
    w.Seconds(1.0f);
    EXPECT_GT(front.Rpm(), 0.0f) << "rolling forwards";
    EXPECT_NEAR(front.Rpm() / 60.0f * 2.0f * Math::Pi * 0.33f, car.Speed(), 0.05f * car.Speed());
    front.GetWorldPose(position, rotation);
    // The spin turns about the axle, so the axle alone shows the steer.
    const Transform& body = car.root->GetTransform();
    EXPECT_NEAR(Vector3::SignedAngle(body.Right(), rotation * Vector3::Right(), body.Up()), 20.0f, 0.5f);
    EXPECT_GT(car.root->GetTransform().EulerAngles().y, 1.0f) << "steering right turns right";
}

TEST(WheelCollider, PushesDynamicGroundDownWithTheCarsWeight) {
    World w;
    Car car;
    RigidBody* platform = nullptr;
    w.Load([&](Scene& s) {
        BuildGround(s);
        GameObject& p = s.CreateObject("Platform");
        p.GetTransform().SetPosition({0, 0.25f, 0});
        p.AddComponent<BoxCollider>(Vector3(6, 0.5f, 6));
        platform = &p.AddComponent<RigidBody>();
        platform->SetMass(200.0f);
        car = BuildCar(s, {0, 0.5f + Car::RestHeight, 0});
    });
    w.Seconds(2.0f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->Name(), "Platform");
    EXPECT_NEAR(car.Position().y, 0.5f + Car::RestHeight, 0.03f);
    EXPECT_NEAR(platform->Position().y, 0.25f, 0.02f) << "stays on the ground under the car";
}

} // namespace
