// Cones stay in the world: knocked by the autopilot in Cone alley, hit hard enough to fly, or found
// out of play, a cone ends on the ground, never under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Project/Career/CareerRun.h"
#include "platform/physics/RigidBody.h"

namespace {

using namespace TestSupport;

constexpr int ConeAlley = 3;
constexpr float Below = 0.3f; // m under its starting height that a cone may sink before it counts as fallen

struct Cone {
    Platform::RigidBody* body;
    float ground; // the height it was placed at
};

std::vector<Cone> Cones(CareerRun& run) {
    std::vector<Cone> out;
    Platform::Transform* obstacles = run.ActiveLevel()->GetGameObject().GetTransform().Find("Obstacles");
    if (!obstacles) return out;
    for (size_t i = 0; i < obstacles->ChildCount(); ++i) {
        GameObject& go = obstacles->GetChild(i)->GetGameObject();
        if (go.Name().rfind("Cone", 0) != 0) continue;
        if (auto* body = go.GetComponent<Platform::RigidBody>()) out.push_back({body, body->Position().y});
    }
    return out;
}

CareerOptions ConeAlleyRun(bool autopilot) {
    CareerOptions o;
    o.levelId = ConeAlley;
    o.autopilot = autopilot;
    return o;
}

TEST(CareerCones, StayAboveTheGroundWhileTheAutopilotDrivesConeAlley) {
    CareerRun run(ConeAlleyRun(true));
    ASSERT_EQ(run.ActiveLevel()->GetGameObject().Name(), "Level" + std::to_string(ConeAlley));
    const std::vector<Cone> cones = Cones(run);
    ASSERT_GE(cones.size(), 6u);
    float lowest = 1e9f;
    ASSERT_TRUE(run.RunUntil([&] {
        for (const Cone& c : cones) lowest = std::min(lowest, c.body->Position().y - c.ground);
        return run.Judge()->Finished();
    }, 120.0));
    run.Seconds(5.0);
    for (const Cone& c : cones) lowest = std::min(lowest, c.body->Position().y - c.ground);
    EXPECT_GT(lowest, -Below);
}

// A cone given the speed a car's bumper gives it, in every direction that has sent one through the
// ground: along it, down into it at an angle, and straight down.
TEST(CareerCones, HitAtSpeedLandOnTheGround) {
    struct Case {
        const char* what;
        Platform::Vector3 velocity;
        Platform::Vector3 spin;
    } const cases[] = {
        {"skimming the ground", {28, -2, 0}, {0, 0, -20}},
        {"driven down at an angle", {18, -25, 6}, {15, 0, 10}},
        {"straight down", {0, -60, 0}, {0, 0, 0}},
        {"tumbling up and over", {12, 14, -10}, {30, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerRun run(ConeAlleyRun(false));
        const std::vector<Cone> cones = Cones(run);
        ASSERT_FALSE(cones.empty());
        const Cone cone = cones.front();
        cone.body->WakeUp();
        cone.body->SetVelocity(c.velocity);
        cone.body->SetAngularVelocity(c.spin);
        float lowest = 1e9f;
        for (int i = 0; i < 250; ++i) {
            run.Seconds(CityRun::Step);
            lowest = std::min(lowest, cone.body->Position().y - cone.ground);
        }
        EXPECT_GT(lowest, -Below);
    }
}

// However it got there, a cone under the ground is put back where the level placed it.
TEST(CareerCones, OneOutOfPlayIsPutBack) {
    CareerRun run(ConeAlleyRun(false));
    const std::vector<Cone> cones = Cones(run);
    ASSERT_FALSE(cones.empty());
    const Cone cone = cones.front();
    const Platform::Vector3 home = cone.body->Position();
    cone.body->SetPositionAndRotation(home + Platform::Vector3(4, -30, 2), Platform::Quaternion::Euler(80, 0, 0));
    cone.body->SetVelocity({0, -20, 0});
    run.Seconds(1.0);
    const Platform::Vector3 now = cone.body->Position();
    EXPECT_NEAR(now.x, home.x, 0.3f);
    EXPECT_NEAR(now.z, home.z, 0.3f);
    EXPECT_GT(now.y - cone.ground, -Below);
    EXPECT_LT(cone.body->Velocity().Magnitude(), 1.0f);
}

} // namespace
