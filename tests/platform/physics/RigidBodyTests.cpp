// Rigid bodies: drag, force modes, teleports, kinematic moves, interpolation, sleeping, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace Platform;
using namespace PhysicsTest;

// Creates a dynamic box, by default a 1 kg cube with 1 m sides. These defaults are what the
// expected speeds and distances in the tests below rest on.
RigidBody& AddBox(Scene& scene, const char* name, Vector3 position, Vector3 size = Vector3::One(), float mass = 1.0f) {
    GameObject& go = scene.CreateObject(name);
    go.GetTransform().SetPosition(position);
    auto& body = go.AddComponent<RigidBody>();
    body.SetMass(mass);
    go.AddComponent<BoxCollider>(size);
    return body;
}

struct CoastCase {
    const char* name;
    float drag;
    bool onFrictionlessPlane; // else in free space without gravity
};

class CoastDown : public ::testing::TestWithParam<CoastCase> {};

TEST_P(CoastDown, SpeedFollowsOneMinusDragTimesStep) {
    const CoastCase c = GetParam();
    World w;
    RigidBody* box = nullptr;
    w.Load([&](Scene& s) {
        if (c.onFrictionlessPlane) {
            GameObject& plane = s.CreateObject("Plane");
            // Puts the plane's top at y = 0, level with the underside of the box.
            plane.GetTransform().SetPosition({0, -0.5f, 0});
            plane.AddComponent<BoxCollider>(Vector3(1000, 1, 1000)).SetFriction(0.0f);
        }
        box = &AddBox(s, "Box", {0, 0.5f, 0});
        // The box gets no friction either, so drag is the only thing that slows it.
        box->GetComponent<BoxCollider>()->SetFriction(0.0f);
        box->SetUseGravity(c.onFrictionlessPlane);
        box->SetDrag(c.drag);
        // Zero thresholds keep the box from falling asleep while it settles or coasts.
        box->SetSleepThresholds(0.0f, 0.0f);
    });
    w.Steps(5); // settle onto the plane
    box->SetVelocity({10.0f, 0, 0});
    const int steps = 100;
    w.Steps(steps);
    // Each step multiplies the speed by 1 - drag × 0.02. For a drag of 0.1 that is 10 × 0.998^100
    // ≈ 8.19 m/s, for 0.3 it is 10 × 0.994^100 ≈ 5.48.
    const float expected = 10.0f * std::pow(1.0f - c.drag * Step, float(steps));
    EXPECT_NEAR(box->Velocity().x, expected, 0.01f * expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoastDown,
                         ::testing::Values(CoastCase{"FreeSpace01", 0.1f, false}, CoastCase{"FreeSpace03", 0.3f, false},
                                           CoastCase{"Plane01", 0.1f, true}, CoastCase{"Plane03", 0.3f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    ForceMode mode;
    float expectedVelocity; // after one step, for 10 units on a 2 kg body
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityByTheirDefinition) {
    World w;
    RigidBody* box = nullptr;
    w.Load([&](Scene& s) {
        box = &AddBox(s, "Box", {0, 10, 0}, Vector3::One(), 2.0f);
        box->SetUseGravity(false);
    });
    w.Steps(1);
    box->AddForce({10.0f, 0, 0}, GetParam().mode);
    w.Steps(1);
    EXPECT_NEAR(box->Velocity().x, GetParam().expectedVelocity, 1e-4f);
    w.Steps(1);
    EXPECT_NEAR(box->Velocity().x, GetParam().expectedVelocity, 1e-4f) << "applied once, not every step";
}

// Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step. In
// order that gives 0.1, 0.2, 5 and 10 m/s.
INSTANTIATE_TEST_SUITE_P(Cases, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * Step},
                                           ForceCase{ForceMode::Acceleration, 10.0f * Step},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST(RigidBody, TorqueAtAnOffsetSpinsAndTransformFollowsTheBody) {
    World w;
    RigidBody* box = nullptr;
    w.Load([&](Scene& s) {
        box = &AddBox(s, "Box", {0, 10, 0});
        box->SetUseGravity(false);
        box->SetAngularDrag(0.0f);
    });
    // The lever (1, 0, 0) crossed with the push (0, 0, 1) gives (0, -1, 0), hence the negative
    // turn about Y. The full impulse also goes into straight motion: 1 N s on 1 kg is 1 m/s.
    box->AddForceAtPosition({0, 0, 1.0f}, box->WorldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
    w.Steps(10);
    EXPECT_NEAR(box->Velocity().z, 1.0f, 1e-4f);
    EXPECT_LT(box->AngularVelocity().y, -0.1f) << "a push forwards at +X turns it to the left about Y";
    EXPECT_TRUE(box->GetTransform().Position() == box->Position());
    EXPECT_TRUE(box->GetTransform().Rotation() == box->Rotation());
}

TEST(RigidBody, TeleportKeepsVelocityAndMovingTheTransformTeleportsToo) {
    World w;
    RigidBody* box = nullptr;
    w.Load([&](Scene& s) {
        box = &AddBox(s, "Box", {0, 10, 0});
        box->SetUseGravity(false);
    });
    box->SetVelocity({1, 0, 0});
    w.Steps(1);
    box->SetPositionAndRotation({50, 5, 0}, Quaternion::AngleAxis(90, Vector3::Up()));
    EXPECT_TRUE(box->GetTransform().Position() == Vector3(50, 5, 0)) << "at once";
    w.Steps(1);
    // One step on from the new place at the old velocity: 50 + 1 × 0.02. The 90° turn doesn't
    // redirect the velocity.
    EXPECT_NEAR(box->Position().x, 50.0f + Step, 1e-4f);
    EXPECT_NEAR(box->Velocity().x, 1.0f, 1e-5f);
    box->GetTransform().SetPosition({-20, 5, 0}); // game code moving the object
    // A position written to the transform is picked up by this step, which then also moves the
    // body on by 0.02.
    w.Steps(1);
    EXPECT_NEAR(box->Position().x, -20.0f + Step, 1e-4f);
}

TEST(RigidBody, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    World w;
    RigidBody* pusher = nullptr;
    RigidBody* box = nullptr;
    w.Load([&](Scene& s) {
        pusher = &AddBox(s, "Pusher", {0, 10, 0});
        pusher->SetIsKinematic(true);
        // The faces start 0.5 m apart, so the pusher makes contact after about ten of its 0.05 m
        // moves.
        box = &AddBox(s, "Box", {1.5f, 10, 0});
        box->SetUseGravity(false);
    });
    for (int i = 0; i < 25; ++i) {
        pusher->GetTransform().SetPosition(pusher->GetTransform().Position() + Vector3(0.05f, 0, 0));
        w.Steps(1);
    }
    // 25 moves of 0.05 m. Its front face ends at 1.75, so the box's centre must have been pushed
    // to at least about 2.25.
    EXPECT_NEAR(pusher->Position().x, 1.25f, 1e-4f) << "the kinematic body goes exactly where it is put";
    EXPECT_GT(box->Position().x, 2.0f);
    EXPECT_GT(box->Velocity().x, 1.0f);
    // Being moved through its transform counts as activity.
    EXPECT_FALSE(pusher->IsSleeping());
}

// Knocked loose, a body that was moved kinematically goes on as it moved; a velocity given in the
// same frame as the switch is not lost either.
TEST(RigidBody, AKinematicBodyMadeDynamicKeepsMoving) {
    for (bool given : {false, true}) {
        World w;
        RigidBody* body = nullptr;
        w.Load([&](Scene& s) {
            body = &AddBox(s, "Body", {0, 10, 0});
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        });
        for (int i = 0; i < 5; ++i) {
            body->GetTransform().SetPosition(body->GetTransform().Position() + Vector3(0.2f, 0, 0)); // 10 m/s
            w.Steps(1);
        }
        body->SetIsKinematic(false);
        if (given) body->SetVelocity({0, 0, 4});
        w.Steps(5);
        // A given velocity replaces the one gained from the kinematic moves and isn't added to it,
        // so no x part remains.
        const Vector3 expected = given ? Vector3(0, 0, 4) : Vector3(10, 0, 0);
        EXPECT_LT(Vector3::Distance(body->Velocity(), expected), 0.01f) << given;
    }
}

TEST(RigidBody, InterpolationShowsThePoseBetweenTheLastTwoSteps) {
    World w;
    RigidBody* box = nullptr;
    w.Load([&](Scene& s) {
        box = &AddBox(s, "Box", {0, 10, 0});
        box->SetUseGravity(false);
        box->SetInterpolate(true);
    });
    box->SetVelocity({1, 0, 0});
    // Interpolation needs two simulated poses to blend between.
    w.Steps(2);
    // Frames of 5 ms: the shown x is always between the last two simulated positions, one step behind.
    for (int i = 0; i < 12; ++i) {
        // A quarter of a step per frame, so the loop covers 60 ms and crosses three fixed steps.
        w.t.Frame(0.005);
        const float simulated = box->Position().x;
        const float shown = box->GetTransform().Position().x;
        EXPECT_LE(shown, simulated + 1e-5f);
        EXPECT_GE(shown, simulated - Step - 1e-5f);
        // At 1 m/s a step is 0.02 m. With a factor of 0.25 the shown position trails the simulated
        // one by 0.02 × 0.75 = 0.015 m.
        EXPECT_NEAR(shown, simulated - Step * (1.0f - w.physics->InterpolationFactor()), 1e-4f);
    }
}

TEST(RigidBody, FallsAsleepAtRestAndWakesOnInput) {
    World w;
    RigidBody* box = nullptr;
    RigidBody* restless = nullptr;
    w.Load([&](Scene& s) {
        // The floor is centred on the origin, so its top is at 0.5 and both cubes start resting on
        // it.
        s.CreateObject("Floor").AddComponent<BoxCollider>(Vector3(50, 1, 50));
        box = &AddBox(s, "Box", {0, 1.0f, 0});
        restless = &AddBox(s, "Restless", {5, 1.0f, 0});
        // The control case: it lies just as still but may never sleep.
        restless->SetSleepThresholds(0.0f, 0.0f);
    });
    w.Seconds(4.0f);
    EXPECT_TRUE(box->IsSleeping());
    EXPECT_FALSE(restless->IsSleeping());
    box->AddForce({0, 0, 50.0f});
    // Checked before any step, because the force itself has to wake the body.
    EXPECT_FALSE(box->IsSleeping());
    w.Steps(1);
    EXPECT_GT(box->Velocity().z, 0.0f);
}

// Two identical runs: a car turning on a mesh among falling boxes, positions compared bit for bit.
TEST(RigidBody, SameScenarioTwiceGivesBitIdenticalPositions) {
    // Runtime, world and objects are all created inside the lambda, so the second run inherits
    // nothing from the first.
    auto run = [] {
        World w;
        Car car;
        std::vector<RigidBody*> boxes;
        w.Load([&](Scene& s) {
            BuildGround(s);
            car = BuildCar(s, OnGround(0.0f, 0.0f, 0.3f));
            // The boxes start at heights 3 to 8 and land one after another ahead of the car.
            for (int i = 0; i < 6; ++i) boxes.push_back(&AddBox(s, "Box", {float(i) - 2.5f, 3.0f + i, 6.0f}));
        });
        car.Drive(500.0f);
        car.Steer(15.0f);
        w.Seconds(4.0f);
        std::vector<float> out;
        for (RigidBody* b : boxes)
            for (Vector3 p : {b->Position(), car.Position()}) out.insert(out.end(), {p.x, p.y, p.z});
        return out;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Exact equality is intended here; a tolerance would hide the small differences the test is
    // looking for.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "at " << i;
}

TEST(RigidBody, BadValuesAreRefusedWithAWarning) {
    TestSupport::LogCapture log;
    World w;
    RigidBody* box = nullptr;
    // The negative size produces no warning: the two counted below come from the mass and the
    // drag.
    w.Load([&](Scene& s) { box = &AddBox(s, "Box", {0, 10, 0}, Vector3(-2, 1, 1)); });
    box->SetMass(-5.0f);
    box->SetDrag(std::nanf(""));
    // A refused value leaves the previous one in place, here the defaults.
    EXPECT_EQ(box->Mass(), 1.0f);
    EXPECT_EQ(box->Drag(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    w.Steps(1); // a negative box size is taken as its magnitude
    // Inertia about X depends on the y and z sides: 1 / 12 × (1² + 1²) ≈ 0.167 for 1 kg.
    EXPECT_NEAR(box->InertiaTensor().x, 1.0f / 12.0f * (1 + 1), 1e-3f);
}

} // namespace
