// The chase camera's first view of the car at every place a drive starts: nothing of the city stands
// between them (a lamp post through the countdown and the car was the first thing a player saw).
#include <gtest/gtest.h>

#include "Content/Levels/LevelSite.h"
#include "Project/Career/CareerRun.h"
#include "platform/city/CityLayout.h"
#include "platform/city/CitySettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace {

using namespace TestSupport;

// What the ray from the camera to the car's look-at point meets first, other than the car.
std::string Blocker(CityRun& run, const Platform::Vector3& from, const Platform::Vector3& to) {
    const Platform::RigidBody* own = run.Car().GetComponent<Platform::RigidBody>();
    const Platform::Vector3 dir = (to - from).Normalized();
    const float full = (to - from).Magnitude();
    Platform::Vector3 origin = from;
    float travelled = 0.0f;
    Platform::RaycastHit hit;
    for (int i = 0; i < 4 && run.physics->Raycast(origin, dir, hit, full - travelled); ++i) {
        if (hit.rigidBody != own) return hit.collider ? hit.collider->GetGameObject().Name() : "something";
        travelled += hit.distance + 0.05f;
        origin = from + dir * travelled;
    }
    return {};
}

// Puts the car at `pose` as a respawn does and returns what hides it from the chase camera's start.
std::string StartView(CareerRun& run, const Platform::Vector3& position, const Platform::Quaternion& rotation) {
    auto* body = run.Car().GetComponent<Platform::RigidBody>();
    body->SetVelocity(Platform::Vector3::Zero());
    body->SetAngularVelocity(Platform::Vector3::Zero());
    body->SetPositionAndRotation(position, rotation);
    PlayerCar::Of(run.t.runtime).Placed.Raise();
    run.Seconds(CityRun::Step);
    const Platform::Vector3 lookAt = run.CarTransform().Position() + Platform::Vector3(0, 0.9f, 0);
    return Blocker(run, run.Camera().Position(), lookAt);
}

TEST(SpawnViews, TheChaseCameraSeesTheCarAtEveryStart) {
    CareerRun run(CareerOptions{}, 1.0);
    Platform::CitySettings settings;
    settings.seed = 20261223;
    const Platform::CityLayout city = Platform::GenerateCityLayout(settings);
    const Vordane::LevelSite site(city);
    const float lift = run.CarTransform().Position().y - site.origin.y;

    const auto& levels = Vordane::Game::LevelCatalogue::Of(run.t.runtime).Levels();
    ASSERT_EQ(levels.size(), 20u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const Platform::Vector3 at = site.Position(levels[i].spawn) + Platform::Vector3(0, lift, 0);
        const std::string blocker = StartView(run, at, Vordane::LevelSite::Rotation(levels[i].spawn));
        EXPECT_EQ(blocker, "") << "level " << i;
    }
    // Free ride and online start at the scene's own spawn.
    const Platform::Transform& spawn = run.Spawn();
    EXPECT_EQ(StartView(run, spawn.Position(), spawn.Rotation()), "") << "the city's spawn";
}

} // namespace
