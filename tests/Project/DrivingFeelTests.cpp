// What a new player meets in the first minute, through the real City scene and the desktop's default
// keys: a wall is never the end of a drive, and the recover key gets the car out of anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Project/CityRun.h"
#include "Scripts/Game/CarRecover.h"
#include "Vehicle/CrashEffects.h"
#include "Vehicle/SmoothFollow.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace Platform;
using TestSupport::CityRun;

float Flat(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The nearest wall of a building from the car, searched on the ground plane around it.
bool FindWall(CityRun& city, RaycastHit& wall) {
    const Vector3 from = city.CarTransform().Position() + Vector3(0, 1.0f, 0);
    for (int i = 0; i < 16; ++i) {
        const float yaw = float(i) * 22.5f * Math::Deg2Rad;
        RaycastHit hit;
        if (!city.physics->Raycast(from, {std::sin(yaw), 0, std::cos(yaw)}, hit, 60.0f)) continue;
        if (hit.rigidBody || hit.distance < 14.0f || std::fabs(hit.normal.y) > 0.2f) continue;
        if (hit.collider->GetGameObject().CompareTag("Road")) continue;
        // A wall, not a pole: rays a metre to either side of it hit the same flat face.
        const Vector3 side = Vector3::Cross(Vector3::Up(), hit.normal).Normalized();
        const Vector3 onFace = hit.point + hit.normal * 10.0f;
        bool flat = true;
        for (float s : {-1.0f, 1.0f}) {
            RaycastHit again;
            flat = flat && city.physics->Raycast(onFace + side * s, -hit.normal, again, 20.0f) &&
                   std::fabs(again.distance - 10.0f) < 0.2f;
        }
        if (!flat) continue;
        wall = hit;
        return true;
    }
    return false;
}

void Aim(CityRun& city, const Vector3& position, const Vector3& forward) {
    RigidBody* body = city.Car().GetComponent<RigidBody>();
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    body->SetPositionAndRotation(position, Quaternion::LookRotation(forward, Vector3::Up()));
}

// Puts the car `back` metres from the wall, facing it; returns the direction towards the wall.
Vector3 FaceWall(CityRun& city, const RaycastHit& wall, float back) {
    const Vector3 towards = -Vector3(wall.normal.x, 0, wall.normal.z).Normalized();
    Aim(city, Vector3(wall.point.x, city.Spawn().Position().y, wall.point.z) - towards * back, towards);
    return towards;
}

TEST(DrivingFeel, IntoAWallThenReversingOutAndDrivingOn) {
    CityRun city(0, CityRun::EmptyStreets);
    RaycastHit wall;
    ASSERT_TRUE(FindWall(city, wall));
    const Vector3 towards = FaceWall(city, wall, 12.0f);
    city.Seconds(0.5);

    city.input.KeyDown(Key::Up);
    city.Seconds(3.0); // into the wall and pushing against it
    city.input.KeyUp(Key::Up);
    const Vector3 atWall = city.CarTransform().Position();
    EXPECT_LT(Flat(atWall - wall.point), 3.5f) << "the car reached the wall";

    city.input.KeyDown(Key::Down);
    city.Seconds(3.0);
    city.input.KeyUp(Key::Down);
    const Vector3 backedOut = city.CarTransform().Position();
    EXPECT_GT(Flat(backedOut - atWall), 4.0f) << "Down brakes, then reverses away from the wall";
    EXPECT_GT(Vector3::Dot(atWall - backedOut, towards), 3.0f) << "straight back, away from it";

    // Steer away and drive on.
    city.input.KeyDown(Key::Up);
    city.input.KeyDown(Key::Left);
    city.Seconds(2.5);
    city.input.KeyUp(Key::Left);
    city.Seconds(1.0);
    EXPECT_GT(std::fabs(city.Car().CurrentSpeed()), 15.0f) << "driving again";
}

// Reverse from the desktop's BRAKE key is a parking pace: it gets going at once, then eases off
// at about 15-20 km/h however long it is held, for the slowest and the fastest car.
TEST(DrivingFeel, ReverseOnTheBrakeKeyEasesOffAtAParkingPace) {
    for (int car : {0, 5}) {
        SCOPED_TRACE(car);
        CityRun city(car, CityRun::EmptyStreets);
        const Vector3 start = city.CarTransform().Position();
        const Vector3 forward = city.CarTransform().Forward();
        city.input.KeyDown(Key::Down);
        float top = 0.0f, atOne = 0.0f, atThree = 0.0f;
        for (int i = 1; i <= 250; ++i) { // 5 s
            city.Seconds(CityRun::Step);
            top = std::max(top, city.Car().CurrentSpeed());
            if (i == 50) atOne = city.Car().CurrentSpeed();
            if (i == 150) atThree = city.Car().CurrentSpeed();
        }
        city.input.KeyUp(Key::Down);
        std::printf("[ reverse ] car %d: %.1f km/h after 1 s, %.1f after 3 s, top %.1f\n", car, atOne, atThree, top);
        EXPECT_GT(atOne, 8.0f) << "gets going at once";
        EXPECT_GE(atThree, 14.0f);
        EXPECT_LE(top, 21.0f);
        EXPECT_GT(Vector3::Dot(start - city.CarTransform().Position(), forward), 12.0f) << "backwards";
    }
}

// A hit on a wall at speed: the car bounces back a little instead of stopping dead, throws sparks at
// the contact, and the chase camera shakes by the impact.
TEST(DrivingFeel, AWallHitBouncesSparksAndShakesTheCamera) {
    CityRun city(0, CityRun::EmptyStreets);
    RaycastHit wall;
    ASSERT_TRUE(FindWall(city, wall));
    const Vector3 towards = FaceWall(city, wall, 4.0f);
    city.Seconds(0.3);
    RigidBody* body = city.Car().GetComponent<RigidBody>();
    body->SetVelocity(towards * 12.0f); // 43 km/h into the wall
    auto* crash = city.Car().GetComponent<CrashEffects>();
    ASSERT_NE(crash, nullptr);
    auto* camera = city.t.runtime.Find("ChaseCamera")->GetComponent<SmoothFollow>();
    float awayMost = 0.0f, shakeMost = 0.0f;
    int sparksMost = 0;
    for (int i = 0; i < 50; ++i) {
        city.Seconds(CityRun::Step);
        awayMost = std::max(awayMost, -Vector3::Dot(body->Velocity(), towards));
        shakeMost = std::max(shakeMost, camera->ShakeStrength());
        sparksMost = std::max(sparksMost, crash->SparksAlive());
    }
    EXPECT_GT(crash->LastStrength(), 0.2f);
    EXPECT_GT(awayMost, 0.8f) << "a bounce back off the wall, m/s";
    EXPECT_LT(awayMost, 6.0f) << "a bounce, not a rebound at full speed";
    EXPECT_GT(sparksMost, 10);
    EXPECT_GT(shakeMost, 0.2f);
}

// The car drops onto its spawn point: holding the throttle from the very first frame must not leave its
// driven wheels spinning with no grip for the rest of the drive.
TEST(DrivingFeel, ThrottleHeldThroughTheSpawnDropDrivesAsOnePressedOnTheGround) {
    for (int car : {0, 5}) {
        SCOPED_TRACE(car);
        CityRun early(car, [](CityRun& c) { CityRun::EmptyStreets(c), c.input.KeyDown(Key::Up); }, 0.0);
        early.Seconds(5.0);
        CityRun late(car, CityRun::EmptyStreets, 0.5);
        late.input.KeyDown(Key::Up);
        late.Seconds(5.0);
        std::printf("[ spawn ] car %d 5 s after the press: held from the first frame %.1f km/h, pressed at 0.5 s %.1f km/h\n", car,
                    early.Car().CurrentSpeed(), late.Car().CurrentSpeed());
        EXPECT_NEAR(early.Car().CurrentSpeed(), late.Car().CurrentSpeed(), 0.05f * late.Car().CurrentSpeed());
    }
}

TEST(DrivingFeel, RecoverPutsTheCarOnTheNearestLaneFacingAlongItAtRest) {
    struct Case {
        const char* name;
        Vector3 offset;  // from the spawn, across the lane (x) and up
        Vector3 euler;   // the car's pose there
    };
    const Case cases[] = {
        {"on the kerb, tilted", {5.5f, 0.4f, 0}, {0, 35, 18}},
        {"nosed into a wall", {0, 0, 0}, {0, 0, 0}}, // placed against the wall found below
        {"on its roof", {1.0f, 1.2f, 0}, {0, 120, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CityRun city(1, CityRun::EmptyStreets);
        auto* recover = city.t.runtime.FindFirst<Vordane::CarRecover>();
        ASSERT_NE(recover, nullptr);
        ASSERT_TRUE(recover->lanes);
        Transform& spawn = city.Spawn();
        RigidBody* body = city.Car().GetComponent<RigidBody>();
        if (std::string(c.name) == "nosed into a wall") {
            RaycastHit wall;
            ASSERT_TRUE(FindWall(city, wall));
            FaceWall(city, wall, 2.4f);
        } else {
            Aim(city, spawn.Position() + spawn.Rotation() * c.offset, Vector3::Forward());
            body->SetPositionAndRotation(body->Position(), Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
        }
        city.Seconds(1.5);

        city.input.NewFrame();
        city.input.KeyDown(Key::R);
        city.t.Frame(CityRun::Step);
        city.input.KeyUp(Key::R);
        city.Seconds(1.5);

        const Vordane::LanePose lane = Vordane::NearestLanePose(*recover->lanes, body->Position());
        ASSERT_TRUE(lane.found);
        EXPECT_LT(Flat(body->Position() - lane.position), 0.3f) << "on the lane's centre line";
        EXPECT_GT(Vector3::Dot(city.CarTransform().Forward(), lane.rotation * Vector3::Forward()), 0.98f)
            << "facing along the lane";
        EXPECT_GT(city.CarTransform().Up().y, 0.97f) << "on its wheels";
        EXPECT_LT(body->Velocity().Magnitude(), 0.3f) << "at rest";
        const Vector3 toCar = city.CarTransform().Position() - city.Camera().Position();
        EXPECT_GT(Vector3::Dot(Vector3(toCar.x, 0, toCar.z).Normalized(), city.CarTransform().Forward()), 0.8f)
            << "the chase camera starts behind the car again";

        city.input.KeyDown(Key::Up);
        city.Seconds(2.0);
        EXPECT_GT(city.Car().CurrentSpeed(), 15.0f) << "and it drives off";
    }
}

} // namespace

namespace {

// The first level starts with a lamp post a few metres behind the car: a pole does not hide the car,
// so the chase camera keeps its distance instead of sitting on the roof. A wall still pulls it in
// (DrivingFeel.IntoAWall...).
TEST(DrivingFeel, APoleBehindTheCarDoesNotPullTheChaseCameraIn) {
    CityRun city(0, [](CityRun& c) { c.prefs->SetString(Vordane::CurrentSceneKey, "Levels"); }, 3.0);
    const Vector3 camera = city.t.runtime.Find("ChaseCamera")->GetTransform().Position();
    const Vector3 car = city.CarTransform().Position();
    EXPECT_GT(Flat(camera - car), 5.0f) << "the camera sits " << Flat(camera - car) << " m behind the car";
}

} // namespace
