#pragma once
// A car in free space (gravity off, no ground) whose body velocity a test sets directly, so the
// controller's per-frame work can be checked against exact speeds and directions.
#include <memory>

#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "support/TestRuntime.h"

namespace CarTest {

using namespace Platform;

struct FreeCar {
    TestSupport::TestRuntime t;
    std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(t.runtime);
    VehicleController2017* car = nullptr;
    RigidBody* body = nullptr;
    WheelCollider* wheels[4] = {};
    Light* brake = nullptr;
    Light* reverse = nullptr;
    std::shared_ptr<Material> tail = Material::Create();

    explicit FreeCar(bool control = true) {
        t.Load([&](Scene& s) {
            GameObject& root = s.CreateObject("Car");
            RigidBodySettings settings;
            settings.mass = 1300.0f;
            settings.useGravity = false;
            body = &root.AddComponent<RigidBody>(settings);
            root.AddComponent<BoxCollider>(Vector3(1.8f, 1.2f, 4.0f));
            car = &root.AddComponent<VehicleController2017>();
            car->canControll = control;
            car->gearsPower = {3, 2.5f, 2, 1.6f, 1.3f, 1.1f, 1, 0.9f, 0.8f, 0.7f};
            const Vector3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
            for (int i = 0; i < 4; ++i) {
                GameObject& w = s.CreateObject("WheelCollider", root);
                w.GetTransform().SetLocalPosition(mounts[i]);
                wheels[i] = &w.AddComponent<WheelCollider>();
                car->Wheel_Colliders.emplace_back(wheels[i]);
                GameObject& visible = s.CreateObject("Wheel", root);
                s.CreateObject("Rim", visible);
                car->Wheel_Transforms.emplace_back(&visible);
            }
            brake = &s.CreateObject("BrakeLight", root).AddComponent<Light>();
            reverse = &s.CreateObject("ReverseLight", root).AddComponent<Light>();
            brake->intensity = reverse->intensity = 0.5f;
            car->brakeLights.emplace_back(brake);
            car->reverseLights.emplace_back(reverse);
            car->lightMaterial = tail;
            PlayerCar::Of(s.GetRuntime()).Set(car);
        });
    }

    // Moves the car at this velocity (world, m/s) for a frame, so the controller sees it as its
    // previous frame's speed in the next one.
    void Drive(Vector3 velocity, int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            body->SetVelocity(velocity);
            t.Frame(0.02);
        }
    }
};

} // namespace CarTest
