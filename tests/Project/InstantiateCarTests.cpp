/*
 * Runs the car spawner, the death zone and the flip button against a small physics scene built in
 * code. Each test constructs a City, which writes the saved car index before loading the scene,
 * because the spawner picks its car from that store as the scene starts. The constructor then runs
 * the frames that let the car appear and settle, so a test can take the car's body at once and
 * place it by hand.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Assembly/GameAssembly.h"
#include "Content/Cars/CarModel.h"
#include "Content/Cars/Hatchback.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Game/GameplayEvents.h"
#include "Scripts/Game/InstantiateCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "support/SharedClips.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// A small scene of its own (ground, water, spawner of two cars) in the game as the app assembles it.
struct City {
    TestSupport::LogWatch log;
    TestSupport::TestRuntime t;
    std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    // Settings keeps a raw pointer to the store, so prefs is declared before game and outlives it.
    // The runtime it is built on also comes first.
    Vordane::GameAssembly game{t.runtime, Settings(*prefs)};
    Vordane::InstantiateCar* spawner = nullptr;
    GameObject* spawn = nullptr;

    static Vordane::GameSettings Settings(PrefsStore& store) {
        Vordane::GameSettings settings;
        settings.store = &store;
        settings.ads.mode = Platform::Ads::AdsMode::None;
        settings.preloadClips = false; // PreloadGameClips
        return settings;
    }

    explicit City(std::optional<int> carIndex) {
        TestSupport::PreloadGameClips(t.runtime);
        if (carIndex) prefs->SetInt(Vordane::CarIndexKey, *carIndex);
        t.Load([&](Scene& s) {
            auto mesh = std::make_shared<TriangleMesh>();
            mesh->vertices = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
            // Wound so that both triangles face up: for 0, 2, 1 the cross product of the edges
            // points along +Y.
            mesh->indices = {0, 2, 1, 0, 3, 2};
            s.CreateObject("Ground").AddComponent<MeshCollider>(mesh);
            GameObject& zone = s.CreateObject("Water");
            zone.SetTag("DeathZone");
            zone.GetTransform().SetPosition({50, 1, 50});
            zone.AddComponent<BoxCollider>(Vector3(10, 2, 10)).SetIsTrigger(true);
            s.CreateObject("Hub").AddComponent<Vordane::GameplayEvents>();
            spawn = &s.CreateObject("Spawn");
            spawn->GetTransform().SetPositionAndRotation({0, 0.5f, 0}, Quaternion::Euler(0, 90, 0));
            auto& instantiate = s.CreateObject("Spawner").AddComponent<Vordane::InstantiateCar>();
            instantiate._spawnTransform = spawn;
            for (const char* name : {"First", "Second"}) {
                Vordane::CarSpec spec = Vordane::HatchbackSpec();
                spec.name = name;
                Vordane::CarData car;
                // The spec is captured by value because the loop's copy is gone by the time the
                // spawner calls this.
                car.CarModel = [spec](Scene& scene) -> GameObject& { return *Vordane::BuildCar(scene, spec, Vordane::CarUse::Drive).root.Get(); };
                instantiate._cars.push_back(car);
            }
            spawner = &instantiate;
        });
        // One second of simulated time, for the spawn and for the car to come to rest on its
        // wheels.
        t.Frames(50, 0.02);
    }
    RigidBody* Car() const { return spawner->SpawnedCar(); }
};

TEST(InstantiateCar, SpawnsTheSavedCarOrCarZero) {
    City none(std::nullopt);
    ASSERT_NE(none.Car(), nullptr);
    EXPECT_EQ(none.Car()->GetGameObject().Name(), "First");
    EXPECT_NEAR(none.Car()->GetTransform().EulerAngles().y, 90.0f, 0.5f);
    City second(1);
    EXPECT_EQ(second.Car()->GetGameObject().Name(), "Second");
    City beyond(7); // not in the roster: a clear log line and car 0
    beyond.log.ExpectError("no car 7 in a roster of 2; spawning car 0");
    EXPECT_EQ(beyond.Car()->GetGameObject().Name(), "First");
    // The fallback must leave one car in the scene, not a second beside it.
    EXPECT_EQ(beyond.t.runtime.FindAll<VehicleController2017>().size(), 1u);
}

TEST(InstantiateCar, ADeathZoneAtSpeedPutsTheCarBackAtRest) {
    City c(std::nullopt);
    RigidBody* car = c.Car();
    // Inside the water, about 70 m from the spawn point and turned away from its heading, so
    // position and rotation both have to be restored.
    car->SetPositionAndRotation({50, 0.6f, 50}, Quaternion::Euler(0, 200, 0));
    car->SetVelocity({0, 0, 25});
    c.t.Frames(3, 0.02);
    EXPECT_LT((car->Position() - c.spawn->GetTransform().Position()).Magnitude(), 0.1f);
    EXPECT_LT(car->Velocity().Magnitude(), 0.5f);
    EXPECT_LT(car->AngularVelocity().Magnitude(), 0.5f);
    // DeltaAngle compares across the wrap at 360 degrees.
    EXPECT_NEAR(Math::DeltaAngle(car->GetTransform().EulerAngles().y, 90.0f), 0.0f, 1.0f);
}

TEST(CarFlip, OnlyACarTiltedPastTheThresholdIsSetUpright) {
    City c(std::nullopt);
    auto& flip = c.t.runtime.CreateObject("FlipButton").AddComponent<Vordane::CarFlip>();
    RigidBody* car = c.Car();
    struct Case {
        float roll;
        bool flipped;
    };
    // The cases place the threshold somewhere from 90 up to 180 degrees: a car on its side stays
    // as it is, one on its roof is turned over.
    for (const Case k : {Case{0, false}, Case{90, false}, Case{180, true}}) {
        const Quaternion tilted = Quaternion::Euler(0, 30, k.roll);
        car->SetPositionAndRotation({0, 3, 0}, tilted);
        flip.Flip();
        // Upright here means no rotation at all, heading included. The 30 degree yaw keeps the
        // level car at roll 0 from passing as flipped, and a real flip clears it.
        const bool upright = Quaternion::Angle(car->Rotation(), Quaternion::Identity()) < 0.1f;
        EXPECT_EQ(upright, k.flipped) << "roll " << k.roll;
        // No frame runs between placing the car and this check, so gravity has not moved it and
        // any change in height would come from Flip.
        EXPECT_NEAR(car->Position().y, 3.0f, 1e-3f) << "roll " << k.roll;
    }
}

} // namespace
