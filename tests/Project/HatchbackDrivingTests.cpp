// The starter car on flat ground, driven through its controller: reference figures of a small car.
#include <gtest/gtest.h>

#include <cmath>

#include "Content/Cars/CarModel.h"
#include "Content/Cars/Hatchback.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

struct Proving {
    TestSupport::LogCapture quiet;
    TestSupport::TestRuntime t;
    std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(t.runtime);
    std::unique_ptr<AudioSystem> audio = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
    VehicleController2017* car = nullptr;
    RigidBody* body = nullptr;

    Proving() {
        t.Load([&](Scene& s) {
            auto mesh = std::make_shared<TriangleMesh>();
            const float h = 2000.0f;
            mesh->vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
            mesh->indices = {0, 2, 1, 0, 3, 2};
            s.CreateObject("Ground").AddComponent<MeshCollider>(mesh);
            GameObject& root = Vordane::BuildCarModel(s, Vordane::HatchbackSpec());
            root.GetTransform().SetPosition({0, 0.5f, -1500});
        });
        car = t.runtime.FindFirst<VehicleController2017>();
        body = car->GetComponent<RigidBody>();
        Run(1.5f); // settle on the springs
    }
    void Run(float seconds) { t.Frames(int(std::lround(seconds / 0.02f)), 0.02); }
    float Z() const { return body->Position().z; }
};

TEST(Hatchback, AcceleratesBrakesAndStandsStill) {
    Proving p;
    // Standing with no input: the idle braking holds it.
    const Vector3 rest = p.body->Position();
    p.Run(10.0f);
    EXPECT_LT((p.body->Position() - rest).Magnitude(), 0.01f);

    // 0-100 km/h.
    p.car->Move(1, 0, false);
    float seconds = 0;
    while (p.car->CurrentSpeed() < 100.0f && seconds < 30.0f) {
        p.t.Frame(0.02);
        seconds += 0.02f;
    }
    std::printf("0-100 km/h: %.2f s\n", seconds);
    EXPECT_GE(seconds, 6.0f);
    EXPECT_LE(seconds, 14.0f);

    // Full braking from 100 km/h (throttle held back: front brakes full, rear half).
    p.car->Move(-1, 0, false);
    const float start = p.Z();
    float t = 0;
    while (p.car->CurrentSpeed() > 0.5f && t < 20.0f) {
        p.t.Frame(0.02);
        t += 0.02f;
    }
    const float distance = p.Z() - start;
    std::printf("100-0 km/h: %.1f m in %.2f s\n", distance, t);
    EXPECT_GE(distance, 35.0f);
    EXPECT_LE(distance, 55.0f);
    // Straight line throughout.
    EXPECT_LT(std::fabs(p.body->Position().x), 0.5f);
}

} // namespace
