// Every car of the shipped roster: the model layout the customisation windows rely on, and the
// driving figures that make each one drive well on the one controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "Project/Cars/ProvingGround.h"
#include "Content/Cars/CarModels.h"
#include "Content/Cars/RosterCar.h"
#include "Scripts/Game/DeathZoneCollision.h"
#include "Vehicle/VehicleAudio2017.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"

namespace {

using namespace Platform;
using CarsTest::ProvingGround;

// Runs the same checks on each car in the Cases table, with its spec taken from the shipped
// roster. The layout tests build the model and compare children by position, since other code
// finds parts by index: body then wheels under the root, and hub, variants and tyre under a wheel.
// The driving tests put the car on a ProvingGround, set the controls through Move and step frame
// by frame, keeping the worst value seen along the way. Timed loops have an upper limit, so a car
// that never gets there fails a check instead of hanging the run.
struct CarCase {
    // Looked up in the roster by this text, and also used as the test's name suffix, so it may
    // hold only letters, digits and underscores and must be unique.
    const char* model;
    float fastest, slowest; // 0-100 km/h window (s), the car's character
};

// Roster order: the quick cars cost more.
const CarCase Cases[] = {
    {"hatchback", 10.5f, 13.5f}, {"sedan", 8.5f, 11.0f}, {"pickup", 11.5f, 14.5f},
    {"suv", 9.5f, 12.5f},        {"coupe", 6.5f, 8.5f},  {"sportscar", 4.5f, 6.0f},
};

// An unknown model is recorded as a failure, but the function still has to return something, so
// the test goes on with a default spec. The fatal assertions cannot be used in a function that
// returns a value.
Vordane::CarSpec SpecOf(const char* model) {
    for (const Vordane::CarRosterEntry& entry : Vordane::CarRoster())
        if (entry.model == model) return Vordane::RosterCarSpec(entry);
    ADD_FAILURE() << model << " is not in the shipped roster";
    return {};
}

class EveryCar : public ::testing::TestWithParam<CarCase> {
protected:
    Vordane::CarSpec Spec() const { return SpecOf(GetParam().model); }
};

// Throws for a missing child, because a function returning a reference has no null to give back.
// The test framework reports the exception as a failure with the parent's name and the index in
// it.
GameObject& Child(const GameObject& parent, size_t index) {
    Transform* child = parent.GetTransform().GetChild(index);
    if (!child) throw std::runtime_error(parent.Name() + " has no child " + std::to_string(index));
    return child->GetGameObject();
}

bool HasRenderer(const GameObject& go) { return go.GetComponent<MeshRenderer>() != nullptr; }

TEST_P(EveryCar, HasTheSharedModelLayout) {
    ProvingGround p(Spec());
    const GameObject& root = *p.root;
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_NE(root.GetComponent<RigidBody>(), nullptr);
    EXPECT_NE(root.GetComponent<VehicleAudio2017>(), nullptr);
    EXPECT_NE(root.GetComponent<Vordane::DeathZoneCollision>(), nullptr);
    ASSERT_NE(p.car, nullptr);
    EXPECT_NEAR(p.body->Mass(), Spec().mass, 1e-3f);

    // Body: 2 the windows (one glass renderer), 3 the neon projector; colliders tagged for the judge.
    const GameObject& body = Child(root, 0);
    std::vector<MeshRenderer*> glass;
    Child(body, 2).GetComponents(glass);
    ASSERT_EQ(glass.size(), 1u);
    ASSERT_NE(glass[0]->SharedMaterial(), nullptr);
    EXPECT_EQ(glass[0]->SharedMaterial()->Shader(), ShaderKind::Glass);
    EXPECT_NE(Child(body, 3).GetComponent<Projector>(), nullptr);
    EXPECT_TRUE(HasRenderer(Child(body, 0)) && HasRenderer(Child(body, 1))) << "shell and roof";
    EXPECT_EQ(body.Tag(), "Player");
    EXPECT_NE(body.GetComponent<BoxCollider>(), nullptr);
    int front = 0, back = 0;
    // Children 0 to 3 are the shell, roof, windows and neon, so the tagged colliders are looked
    // for from 4 on. A part counts only if its tag agrees with its end of the car: Front ahead of
    // the origin, Back behind it.
    for (size_t i = 4; i < body.GetTransform().ChildCount(); ++i) {
        const GameObject& part = Child(body, i);
        if (!part.GetComponent<BoxCollider>()) continue;
        const float z = part.GetTransform().LocalPosition().z;
        front += part.CompareTag("Front") && z > 0.0f;
        back += part.CompareTag("Back") && z < 0.0f;
    }
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);

    // Wheels FL, FR, RL, RR: hub, 15 variants of which only the first shows, tyre last.
    const GameObject& wheels = Child(root, 1);
    ASSERT_EQ(wheels.GetTransform().ChildCount(), 4u);
    // The signs of x and z expected for FL, FR, RL and RR. Multiplying by them lets one "greater
    // than zero" check serve all four: the rear left wheel has -1 and -1, so both its coordinates
    // must be negative.
    const float side[4] = {-1, 1, -1, 1}, end[4] = {1, 1, -1, -1};
    for (size_t w = 0; w < 4; ++w) {
        const GameObject& wheel = Child(wheels, w);
        SCOPED_TRACE(wheel.Name());
        EXPECT_EQ(p.car->Wheel_Transforms[w].Get(), &wheel);
        const Vector3 mount = root.GetTransform().InverseTransformPoint(p.Wheel(w)->GetTransform().Position());
        EXPECT_GT(mount.x * side[w], 0.0f);
        EXPECT_GT(mount.z * end[w], 0.0f);
        const size_t count = wheel.GetTransform().ChildCount();
        ASSERT_EQ(count, size_t(Vordane::WheelVariantCount) + 2);
        for (size_t c = 0; c < count; ++c) {
            EXPECT_TRUE(HasRenderer(Child(wheel, c))) << "child " << c;
            // With 15 variants there are 17 children: hub 0, first variant 1 and tyre 16 are on,
            // and 2 to 15 are off.
            EXPECT_EQ(Child(wheel, c).ActiveSelf(), c <= 1 || c == count - 1) << "child " << c;
        }
    }
}

// The root itself is included, which is where the driving car's RigidBody sits.
template <class T>
size_t CountInTree(const GameObject& root) {
    std::vector<T*> found;
    root.GetComponentsInChildren<T>(found, true);
    return found.size();
}

// Both uses, as the city and the garage build the roster: the parts handed out are the ones the
// layout fixes (the customisation windows find them by it), and the showroom's car is the model
// alone, with nothing to switch off.
TEST_P(EveryCar, BuildsItsPartsAtTheLayoutsPlacesAndTheShowroomCarWithoutPhysics) {
    // The car data is made in roster order, so the index found here also picks the car out of
    // MakeCarData's result.
    const auto& roster = Vordane::CarRoster();
    size_t index = 0;
    while (index < roster.size() && roster[index].model != std::string(GetParam().model)) ++index;
    ASSERT_LT(index, roster.size());
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    auto physics = PhysicsSystem::Install(t.runtime);
    using Vordane::CarUse;
    for (const CarUse use : {CarUse::Drive, CarUse::Showroom}) {
        SCOPED_TRACE(use == CarUse::Drive ? "drive" : "showroom");
        GameObject* root = nullptr;
        const Vordane::CarData data = Vordane::MakeCarData(roster, use)[index];
        t.Load([&](Scene& s) { root = &data.CarModel(s); });
        ASSERT_NE(root, nullptr);
        const auto* handles = root->GetComponent<Vordane::CarPartHandles>();
        ASSERT_NE(handles, nullptr);
        const Vordane::CarParts& parts = handles->parts;
        EXPECT_EQ(parts.root.Get(), root);
        const GameObject& body = Child(*root, 0);
        EXPECT_EQ(parts.body.Get(), &body);
        EXPECT_EQ(parts.shell.Get(), &Child(body, 0));
        EXPECT_EQ(parts.windows.Get(), &Child(body, 2));
        EXPECT_EQ(parts.neon.Get(), &Child(body, 3));
        EXPECT_NE(Child(body, 3).GetComponent<Projector>(), nullptr);
        EXPECT_EQ(parts.wheelGroup.Get(), &Child(*root, 1));
        for (size_t w = 0; w < 4; ++w) {
            const Vordane::CarWheelParts& wheel = parts.wheels[w];
            const GameObject& parent = Child(*root, 1).GetTransform().GetChild(w)->GetGameObject();
            EXPECT_EQ(wheel.parent.Get(), &parent) << "wheel " << w;
            EXPECT_EQ(wheel.hub.Get(), &Child(parent, 0)) << "wheel " << w;
            ASSERT_EQ(wheel.variants.size(), size_t(Vordane::WheelVariantCount));
            // The hub takes child 0, so variant v sits at v + 1. Addresses are compared, not
            // names, because the position is what the layout fixes.
            for (size_t v = 0; v < wheel.variants.size(); ++v)
                EXPECT_EQ(wheel.variants[v].Get(), &Child(parent, v + 1)) << "wheel " << w << " variant " << v;
            EXPECT_EQ(wheel.tyre.Get(), &Child(parent, parent.GetTransform().ChildCount() - 1)) << "wheel " << w;
        }
        EXPECT_FLOAT_EQ(parts.restHeight, Spec().wheelRadius);
        const bool drive = use == CarUse::Drive;
        EXPECT_EQ(CountInTree<RigidBody>(*root), drive ? 1u : 0u);
        EXPECT_EQ(CountInTree<WheelCollider>(*root), drive ? 4u : 0u);
        EXPECT_EQ(CountInTree<VehicleController2017>(*root), drive ? 1u : 0u);
        // The four wheel colliders counted above are not part of this number; a WheelCollider is
        // not found as a Collider.
        EXPECT_EQ(CountInTree<Collider>(*root), drive ? 4u : 0u) << "body, front, back and roof";
        EXPECT_EQ(CountInTree<AudioSource>(*root) > 0, drive) << "engine and crash sounds";
    }
}

TEST_P(EveryCar, StandsStillAtRest) {
    ProvingGround p(Spec());
    // Taken before the test runs a frame, so a car that still sinks or rolls into place afterwards
    // fails as well.
    const Vector3 rest = p.body->Position();
    p.Run(10.0f);
    EXPECT_LT((p.body->Position() - rest).Magnitude(), 0.01f);
    EXPECT_TRUE(p.AllWheelsGrounded());
}

TEST_P(EveryCar, ReachesAHundredAndStopsStraightWithoutLocking) {
    const CarCase& c = GetParam();
    ProvingGround p(Spec());
    p.car->Move(1, 0, false);
    float seconds = 0;
    // A car that never reaches 100 leaves the loop at about 30 s, which is past the slowest window
    // in the table and so fails below.
    while (p.car->CurrentSpeed() < 100.0f && seconds < 30.0f) {
        p.Frame();
        seconds += float(ProvingGround::Step);
    }

    // Full braking (throttle held back: front brakes full, rear half, and the rear wheels driven
    // backwards with half the engine). A wheel turning at under a third of its rolling speed is
    // locked or close to it.
    p.car->Move(-1, 0, false);
    const float start = p.body->Position().z, radius = Spec().wheelRadius;
    // Holds the lowest ratio of real to rolling wheel speed for each wheel. 1 is a wheel rolling
    // freely, so the values can only go down from there.
    float brakingTime = 0, spin[4] = {1, 1, 1, 1};
    // Stops at 0.5 km/h, not at zero, because the throttle is still held back and would soon drive
    // the car backwards.
    while (p.car->CurrentSpeed() > 0.5f && brakingTime < 20.0f) {
        p.Frame();
        brakingTime += float(ProvingGround::Step);
        const float speed = p.car->LocalVelocity().z;
        // Near standstill the rolling speed is close to zero, and dividing by it would make the
        // ratio meaningless.
        if (speed * VehicleController2017::SpeedMultiplier < 20.0f) continue;
        // Speed over circumference gives turns per second, times 60 for rpm. At 10 m/s a 0.3 m
        // wheel should turn at about 318 rpm; one turning at 159 would give 0.5.
        const float rollingRpm = speed / (2.0f * Math::Pi * radius) * 60.0f;
        for (size_t w = 0; w < 4; ++w) spin[w] = std::min(spin[w], p.Wheel(w)->Rpm() / rollingRpm);
    }
    const float distance = p.body->Position().z - start;
    std::printf("%-10s 0-100 km/h %5.2f s, 100-0 %4.1f m in %.2f s, slowest wheel spin %.2f of rolling\n", c.model,
                seconds, distance, brakingTime, *std::min_element(spin, spin + 4));
    EXPECT_GE(seconds, c.fastest);
    EXPECT_LE(seconds, c.slowest);
    // Both ends matter: from 100 km/h, 55 m is an average of about 7 m/s² and 35 m about 11, so a
    // car that stops too sharply fails too.
    EXPECT_GE(distance, 35.0f);
    EXPECT_LE(distance, 55.0f);
    for (size_t w = 0; w < 4; ++w) EXPECT_GT(spin[w], 0.33f) << "wheel " << w;
    // Covers the run-up as well as the braking, since the sideways position is not reset between
    // them.
    EXPECT_LT(std::fabs(p.body->Position().x), 0.5f);
    EXPECT_GT(p.body->GetTransform().Up().y, 0.98f);
}

TEST_P(EveryCar, HoldsAFullLockCircleAtThirtyOnAllFourWheels) {
    ProvingGround p(Spec());
    p.car->Move(1, 0, false);
    // At 50 frames a second this allows 5 s to reach 30 km/h. The assertion after it ends the test
    // if the car is too slow, as the circle would then prove nothing.
    for (int i = 0; i < 250 && p.car->CurrentSpeed() < 30.0f; ++i) p.Frame();
    ASSERT_GE(p.car->CurrentSpeed(), 30.0f);
    // Then full lock, the throttle easing off near 30 km/h.
    auto drive = [&] {
        // Full throttle up to 26 km/h, half at 28 and none from 30 on. The lower limit of 0
        // matters: a negative throttle would brake the car in the turn.
        const float throttle = std::clamp((30.0f - p.car->CurrentSpeed()) * 0.25f, 0.0f, 1.0f);
        p.car->Move(throttle, 1, false);
        p.Frame();
    };
    int airborne = 0;
    float lowestUp = 1.0f, slowest = 1e9f;
    for (int i = 0; i < 400; ++i) { // 8 s: well over one lap
        drive();
        // Counts frames, so one wheel leaving the ground for a single frame is enough to fail.
        airborne += !p.AllWheelsGrounded();
        lowestUp = std::min(lowestUp, p.body->GetTransform().Up().y);
        slowest = std::min(slowest, p.car->CurrentSpeed());
    }
    std::printf("%-10s full lock at 30 km/h: %d frames with a wheel up, roll up to %.1f deg, slowest %.1f km/h\n",
                GetParam().model, airborne, std::acos(std::min(1.0f, lowestUp)) * Math::Rad2Deg, slowest);
    EXPECT_EQ(airborne, 0);
    // The up vector's y is the cosine of the tilt, so a larger value means a flatter car: cos 12°
    // is about 0.978.
    EXPECT_GT(lowestUp, std::cos(12.0f * Math::Deg2Rad));
    EXPECT_GT(slowest, 20.0f) << "the turn scrubbed the speed away";
}

INSTANTIATE_TEST_SUITE_P(Roster, EveryCar, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<CarCase>& info) { return std::string(info.param.model); });

} // namespace
