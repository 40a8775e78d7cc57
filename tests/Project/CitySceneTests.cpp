// The city end to end, headless: the saved car is spawned on a street, drives off under throttle,
// turns with the camera behind it, and comes back to the spawn point after falling into the water.
#include <gtest/gtest.h>

#include <cmath>

#include "Content/City/CityScene.h"
#include "Gameplay/SaveKeys.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Game/InstantiateCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

struct CityRun {
    TestSupport::LogCapture quiet;
    TestSupport::TestRuntime t;
    Input input;
    std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(t.runtime);
    std::unique_ptr<AudioSystem> audio = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
    std::unique_ptr<AudioClips> clips = Vordane::GameClips::Install(t.runtime);
    std::unique_ptr<Ui::UiSystem> ui;

    explicit CityRun(int carIndex) {
        t.runtime.SetService(prefs.get());
        t.runtime.SetService(&input);
        t.runtime.AddHook(FramePhase::Input, [this] { input.Update(t.runtime.GetTime().UnscaledDeltaTime()); });
        ui = Ui::UiSystem::Install(t.runtime);
        prefs->SetInt(Vordane::CarIndexKey, carIndex);
        t.Load(Vordane::BuildCityScene, std::string(Vordane::CitySceneName), 0.02);
        Seconds(1.0); // settle on the springs
    }
    ~CityRun() {
        t.runtime.Shutdown();
        t.runtime.SetService<Input>(nullptr);
    }
    void Seconds(double s) {
        for (int i = 0; i < int(std::lround(s / 0.02)); ++i) {
            input.NewFrame();
            t.Frame(0.02);
        }
    }
    VehicleController2017& Car() { return *t.runtime.FindFirst<VehicleController2017>(); }
    Transform& CarTransform() { return Car().GetTransform(); }
    Transform& Camera() { return t.runtime.Find("ChaseCamera")->GetTransform(); }
    Transform& Spawn() { return t.runtime.Find("CarSpawn")->GetTransform(); }
};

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

} // namespace
