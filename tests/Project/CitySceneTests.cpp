// The city end to end, headless: the saved car is spawned on a street, drives off under throttle,
// turns with the camera behind it, and comes back to the spawn point after falling into the water.
#include <gtest/gtest.h>

#include <cmath>

#include "Content/City/CityScene.h"
#include "Gameplay/SaveKeys.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Game/InstantiateCar.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/UiSystem.h"
#include "Project/CityRun.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using TestSupport::CityRun;

TEST(CityScene, SavedCarDrivesOffTurnsWithTheCameraAndComesBackFromTheWater) {
    CityRun city(2);
    EXPECT_EQ(city.Car().GetGameObject().Name(), Vordane::CarRoster()[2].spec.name) << "CarIndex 2 spawns roster car 2";
    auto* traffic = city.t.runtime.FindFirst<TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->CarCount(), 30);

    const float startYaw = city.CarTransform().EulerAngles().y;
    city.input.SetAxis("Vertical", 1.0f);
    float top = 0.0f;
    for (int i = 0; i < 250; ++i) { // 5 s of throttle
        city.Seconds(0.02);
        top = std::max(top, std::fabs(city.Car().EngineSpeed()));
    }
    EXPECT_GT(top, 40.0f);

    city.input.SetAxis("Horizontal", 1.0f);
    city.Seconds(1.5);
    city.input.SetAxis("Vertical", 0.0f);
    city.Seconds(1.0);
    const float turned = std::fabs(Math::DeltaAngle(startYaw, city.CarTransform().EulerAngles().y));
    EXPECT_GT(turned, 30.0f);
    // The chase camera swung round behind the car and kept close.
    const Vector3 toCar = city.CarTransform().Position() - city.Camera().Position();
    EXPECT_LT(Vector3(toCar.x, 0, toCar.z).Magnitude(), 14.0f);
    EXPECT_GT(Vector3::Dot(Vector3(toCar.x, 0, toCar.z).Normalized(), city.CarTransform().Forward()), 0.3f);

    // Into the water beyond the sea wall: back on the spawn point at rest.
    city.input.ClearAxis("Horizontal");
    city.input.ClearAxis("Vertical");
    auto* body = city.Car().GetComponent<RigidBody>();
    const auto zones = city.t.runtime.FindAllWithTag("DeathZone");
    ASSERT_FALSE(zones.empty());
    body->SetPositionAndRotation(zones.front()->GetTransform().Position() + Vector3(0, 6, 0), Quaternion::Identity());
    body->SetVelocity({0, -5, 0});
    bool respawned = false;
    for (int i = 0; i < 200 && !respawned; ++i) {
        city.Seconds(0.02);
        respawned = (body->Position() - city.Spawn().Position()).Magnitude() < 0.5f;
    }
    ASSERT_TRUE(respawned);
    EXPECT_LT(body->Velocity().Magnitude(), 0.5f);
}

// The garage will show several cars and ghosts will add more: what drives and follows the car is the
// player's car, as the spawner sets it, never the first car found.
TEST(CityScene, InputAndCameraFollowThePlayersCarWhenItChanges) {
    CityRun city(0);
    VehicleController2017& first = city.Car();
    auto* spawner = city.t.runtime.FindFirst<Vordane::InstantiateCar>();
    ASSERT_NE(spawner, nullptr);
    VehicleController2017* second = spawner->SpawnCar();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, &first);
    EXPECT_EQ(PlayerCar::Of(city.t.runtime).Get(), second);
    second->GetComponent<RigidBody>()->SetPositionAndRotation(first.GetTransform().Position() + Vector3(0, 0, 12),
                                                              first.GetTransform().Rotation());
    city.Seconds(1.0);
    city.input.SetAxis("Vertical", 1.0f);
    city.Seconds(2.0);
    EXPECT_GT(std::fabs(second->EngineSpeed()), 10.0f) << "the new car is driven";
    EXPECT_LT(std::fabs(first.EngineSpeed()), 1.0f) << "the old one is left alone";
    const Vector3 toCar = second->GetTransform().Position() - city.Camera().Position();
    EXPECT_LT(Vector3(toCar.x, 0, toCar.z).Magnitude(), 14.0f) << "the chase camera follows the new car";
}

// A key pressed before a frame is in the wheel torque of that frame's first fixed step, or at worst
// the next frame's: the driving input runs before the car, whatever order they were built in.
TEST(CityScene, AKeyReachesTheWheelTorqueWithinOneFrame) {
    CityRun city(0);
    std::vector<WheelCollider*> wheels;
    city.Car().GetGameObject().GetComponentsInChildren(wheels);
    ASSERT_FALSE(wheels.empty());
    std::vector<float> firstStepTorque; // per frame, what the physics step about to run will use
    bool seenThisFrame = false;
    city.t.runtime.AddHook(FramePhase::Input, [&] { seenThisFrame = false; });
    city.t.runtime.AddHook(FramePhase::FixedStep, HookPriority::First, [&] {
        if (seenThisFrame) return;
        seenThisFrame = true;
        float torque = 0.0f;
        for (const WheelCollider* w : wheels) torque = std::max(torque, std::fabs(w->MotorTorque()));
        firstStepTorque.push_back(torque);
    });
    city.Seconds(0.1);
    ASSERT_EQ(firstStepTorque.back(), 0.0f) << "at rest with nothing pressed";
    firstStepTorque.clear();

    city.input.NewFrame();
    city.input.KeyDown(Key::Up);
    city.t.Frame(0.02);
    city.Seconds(0.04);
    ASSERT_EQ(firstStepTorque.size(), 3u);
    EXPECT_GT(std::max(firstStepTorque[0], firstStepTorque[1]), 0.0f)
        << "torque per frame: " << firstStepTorque[0] << ", " << firstStepTorque[1] << ", " << firstStepTorque[2];
}

} // namespace
