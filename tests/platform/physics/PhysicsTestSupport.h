#pragma once
// Headless physics scenarios: a runtime on a manual clock stepped 0.02 s per frame (one fixed step
// each), a triangle-mesh ground and the four-wheel test chassis driven through its wheel colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestRuntime.h"

namespace PhysicsTest {

using namespace Platform;

inline constexpr float Step = 0.02f;

class World {
public:
    TestSupport::TestRuntime t;
    std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(t.runtime);
    int steps = 0;

    World() {
        t.runtime.AddHook(FramePhase::FixedStep, [this] { ++steps; });
    }
    ~World() { physics.reset(); } // before the runtime

    Scene& Load(std::function<void(Scene&)> build) { return t.Load(std::move(build), "Test", Step); }
    // Runs frames of 0.02 s until `count` more fixed steps have run.
    void Steps(int count) {
        const int target = steps + count;
        while (steps < target) t.Frame(Step);
    }
    void Seconds(float seconds) { Steps(int(std::lround(seconds / Step))); }
    Runtime& Rt() { return t.runtime; }
};

// A flat square of triangles (side in metres, cells per side), in the object's XZ plane.
inline std::shared_ptr<TriangleMesh> GridMesh(float side = 400.0f, int cells = 50) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float step = side / float(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) mesh->vertices.push_back({-side / 2 + x * step, 0.0f, -side / 2 + z * step});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const uint32_t i = uint32_t(z * (cells + 1) + x);
            const uint32_t row = uint32_t(cells + 1);
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    return mesh;
}

// Ground whose surface rises towards +Z by `grade` (0.12 is a 12 % slope), through the origin.
inline GameObject& BuildGround(Scene& scene, float grade = 0.0f) {
    GameObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetRotation(Quaternion::AngleAxis(-std::atan(grade) * Math::Rad2Deg, Vector3::Right()));
    ground.AddComponent<MeshCollider>(GridMesh());
    return ground;
}

// The test chassis: a 1300 kg box 1.8 × 0.5 × 4.2 m, wheels of radius 0.33 at ±0.8 m sideways and
// ±1.3 m lengthwise, mounted 0.1 m below the box's centre. Wheels 0, 1 front (left, right), 2, 3 rear.
struct Car {
    static constexpr float Wheelbase = 2.6f;
    static constexpr float RestHeight = 0.58f; // body origin above flat ground at rest
    GameObject* root = nullptr;
    RigidBody* body = nullptr;
    WheelCollider* wheels[4] = {};

    void Brake(float torque, int first = 0, int last = 3) const {
        for (int i = first; i <= last; ++i) wheels[i]->SetBrakeTorque(torque);
    }
    void Drive(float torque) const {
        wheels[2]->SetMotorTorque(torque);
        wheels[3]->SetMotorTorque(torque);
    }
    void Steer(float degrees) const {
        wheels[0]->SetSteerAngle(degrees);
        wheels[1]->SetSteerAngle(degrees);
    }
    Vector3 Position() const { return root->GetTransform().Position(); }
    float Speed() const { return body->Velocity().Magnitude(); }
};

inline Car BuildCar(Scene& scene, Vector3 position, Quaternion rotation = Quaternion::Identity()) {
    Car car;
    car.root = &scene.CreateObject("Car");
    car.root->SetTag("Player");
    car.root->GetTransform().SetPositionAndRotation(position, rotation);
    car.body = &car.root->AddComponent<RigidBody>();
    car.body->SetMass(1300.0f);
    car.body->SetAngularDrag(0.0f);
    car.root->AddComponent<BoxCollider>(Vector3(1.8f, 0.5f, 4.2f));
    const Vector3 mounts[4] = {{-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, -1.3f}, {0.8f, -0.1f, -1.3f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = scene.CreateObject(names[i], *car.root);
        w.GetTransform().SetLocalPosition(mounts[i]);
        car.wheels[i] = &w.AddComponent<WheelCollider>();
        car.wheels[i]->settings.radius = 0.33f;
    }
    return car;
}

// Where the car's origin sits at rest above the ground of BuildGround(grade) at distance `along` up
// the slope, and the rotation that lines it up with the slope (facing uphill).
inline Vector3 OnGround(float grade, float along, float extraHeight = 0.0f) {
    const Quaternion tilt = Quaternion::AngleAxis(-std::atan(grade) * Math::Rad2Deg, Vector3::Right());
    return tilt * Vector3(0.0f, Car::RestHeight + extraHeight, along);
}
inline Quaternion SlopeRotation(float grade) {
    return Quaternion::AngleAxis(-std::atan(grade) * Math::Rad2Deg, Vector3::Right());
}

} // namespace PhysicsTest
