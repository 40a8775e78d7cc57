/*
 * Builds a car from a spec in a small scene and lets a test step it through time. The constructor
 * installs the services, loads the ground and the car, looks up its parts and lets it settle; a
 * test then works the controls and advances with Run or Frame.
 */
#pragma once
// One car of the roster on a flat 4 km square, driven through its controller headless at 50 Hz.
#include <cmath>
#include <memory>

#include "Content/Cars/CarModel.h"
#include "Scripts/Audio/GameClips.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestRuntime.h"

namespace CarsTest {

using namespace Platform;

struct ProvingGround {
    static constexpr double Step = 0.02;

    // Members are built in this order and destroyed in reverse, so the runtime must stay above the
    // services installed on it.
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(t.runtime);
    std::unique_ptr<AudioSystem> audio = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
    std::unique_ptr<AudioClips> clips = Vordane::GameClips::Install(t.runtime);
    GameObject* root = nullptr;
    VehicleController2017* car = nullptr;
    RigidBody* body = nullptr;

    explicit ProvingGround(const Vordane::CarSpec& spec) {
        t.Load([&](Scene& s) {
            auto mesh = std::make_shared<TriangleMesh>();
            const float h = 2000.0f;
            mesh->vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
            // Both triangles are wound so that their normals point up.
            mesh->indices = {0, 2, 1, 0, 3, 2};
            s.CreateObject("Ground").AddComponent<MeshCollider>(mesh);
            root = Vordane::BuildCar(s, spec, Vordane::CarUse::Drive).root.Get();
            // Starts slightly above the ground and near one edge, leaving 3500 m ahead along +z.
            root->GetTransform().SetPosition({0, spec.wheelRadius + 0.2f, -1500});
        });
        car = root->GetComponent<VehicleController2017>();
        body = root->GetComponent<RigidBody>();
        Run(1.5f); // settle on the springs
    }

    // Rounds, since truncating a quotient just under 75 would lose a frame.
    void Run(float seconds) { t.Frames(int(std::lround(seconds / Step)), Step); }
    void Frame() { t.Frame(Step); }
    WheelCollider* Wheel(size_t i) const { return car->Wheel_Colliders[i].Get(); }
    bool AllWheelsGrounded() const {
        for (size_t i = 0; i < 4; ++i)
            if (!Wheel(i)->IsGrounded()) return false;
        return true;
    }
};

} // namespace CarsTest
