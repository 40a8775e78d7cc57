// Fixed steps of cars on a triangle-mesh ground: our wheel collider (through the whole runtime frame:
// physics hooks, transforms, callbacks) beside Bullet's own btRaycastVehicle on the same chassis, mesh
// and driving, measured in the same run. Counters: µs per car per step for each, their ratio, steps
// per second, and heap allocations per step of ours.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

// Seconds per step for both sides: the manual clock advances by it in one, and stepSimulation
// receives it in the other.
constexpr float Dt = 0.02f;
constexpr float Side = 800.0f; // m
constexpr int Cells = 200;     // per side: 80,000 triangles
// Metres between start positions. A 2.6 m wheelbase at 10 degrees turns on a radius of 2.6 /
// tan(10°), about 14.7 m, so circles some 30 m across leave neighbours about 10 m apart.
constexpr float Spacing = 40.0f;
constexpr float SteerDegrees = 10.0f;
constexpr float TargetSpeed = 8.0f; // m/s, on circles of about 15 m
// Front pair first (z > 0), then the rear pair. Both Step methods drive wheels 2 and 3 by index,
// so the order must stay.
const Vector3 Mounts[4] = {{-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, -1.3f}, {0.8f, -0.1f, -1.3f}};

// Built on the first call and kept until the program ends. Both worlds use the same mesh, and the
// Bullet side reads its arrays in place, so it must not change afterwards.
std::shared_ptr<TriangleMesh> Ground() {
    static std::shared_ptr<TriangleMesh> mesh = [] {
        auto m = std::make_shared<TriangleMesh>();
        const float step = Side / Cells;
        for (int z = 0; z <= Cells; ++z)
            for (int x = 0; x <= Cells; ++x)
                // A gentle swell so the rays meet the mesh at varying heights.
                m->vertices.push_back({-Side / 2 + x * step, 0.05f * std::sin(x * 0.3f) * std::cos(z * 0.2f),
                                       -Side / 2 + z * step});
        // A row has one more vertex than it has cells: 201, which makes 40,401 shared vertices in
        // all.
        const uint32_t row = Cells + 1;
        for (int z = 0; z < Cells; ++z)
            for (int x = 0; x < Cells; ++x) {
                const uint32_t i = uint32_t(z) * row + uint32_t(x);
                // Two triangles per cell, wound so their normals point up. Cell 0 gives (0, 201,
                // 1) and (1, 201, 202).
                m->indices.insert(m->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
            }
        return m;
    }();
    return mesh;
}

// Lays the cars out row by row on a roughly square grid. With 10 cars there are 4 per row, so car
// 5 is in column 1, row 1, and starts at (-40, 0.6, -40). The height leaves the chassis box clear
// of the 0.05 m swell.
Vector3 Spot(int i, int count) {
    const int perRow = int(std::ceil(std::sqrt(float(count))));
    return {(float(i % perRow) - perRow / 2.0f) * Spacing, 0.6f, (float(i / perRow) - perRow / 2.0f) * Spacing};
}

// Proportional speed control: full drive up to 4 m/s, half at 6, none at 8, then a backward pull
// that reaches its limit at 12. `full` sets the unit, torque for our wheels and force for
// Bullet's.
float Throttle(float speed, float full) { return std::clamp((TargetSpeed - speed) * 0.25f, -1.0f, 1.0f) * full; }

// --- ours -------------------------------------------------------------------------------------

struct OurCars {
    ManualClock clock;
    Runtime runtime{clock};
    std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(runtime);
    // Borrowed pointers to components in the scene, filled while it is built. `wheels` holds four
    // entries per body, in the order of Mounts.
    std::vector<RigidBody*> bodies;
    std::vector<WheelCollider*> wheels;

    explicit OurCars(int count) {
        // Runs when a frame builds the scene, so the first Step finds both lists empty and only
        // builds. The warm-up in the benchmark absorbs that.
        runtime.RegisterScene("Bench", [this, count](Scene& s) {
            s.CreateObject("Ground").AddComponent<MeshCollider>(Ground());
            for (int i = 0; i < count; ++i) {
                GameObject& car = s.CreateObject("Car");
                car.GetTransform().SetPosition(Spot(i, count));
                auto& body = car.AddComponent<RigidBody>();
                body.SetMass(1300.0f);
                car.AddComponent<BoxCollider>(Vector3(1.8f, 0.5f, 4.2f));
                bodies.push_back(&body);
                for (const Vector3& mount : Mounts) {
                    GameObject& w = s.CreateObject("Wheel", car);
                    w.GetTransform().SetLocalPosition(mount);
                    auto& wheel = w.AddComponent<WheelCollider>();
                    wheel.settings.radius = 0.33f;
                    wheel.SetSteerAngle(mount.z > 0 ? SteerDegrees : 0.0f);
                    wheels.push_back(&wheel);
                }
            }
        });
        runtime.LoadScene("Bench");
    }
    ~OurCars() { physics.reset(); }

    void Step() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const float torque = Throttle(bodies[i]->Velocity().Magnitude(), 400.0f);
            // Car 3 drives wheels 14 and 15, its rear pair.
            wheels[i * 4 + 2]->SetMotorTorque(torque);
            wheels[i * 4 + 3]->SetMotorTorque(torque);
        }
        clock.Advance(Dt);
        runtime.RunFrame();
    }
};

// --- Bullet's raycast vehicle -------------------------------------------------------------------

struct BulletCars {
    // Declaration order matters here: the world keeps pointers to the four objects above it, and
    // the ground body uses the shape, which uses the vertex data. Members are destroyed in
    // reverse, so each user goes before what it uses.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btTriangleIndexVertexArray> groundData;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> ground; // the default vehicle raycaster only stands on rigid bodies
    // Bullet takes half extents, so this is the same 1.8 x 0.5 x 4.2 m box as ours. One shape
    // serves all the chassis.
    btBoxShape chassisShape{btVector3(0.9f, 0.25f, 2.1f)};
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    explicit BulletCars(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        const auto mesh = Ground();
        // Bullet keeps these pointers and copies nothing. The strides are three indices per
        // triangle and one Vector3 per vertex; the casts only satisfy the non-const interface.
        groundData = std::make_unique<btTriangleIndexVertexArray>(
            int(mesh->TriangleCount()), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())),
            int(3 * sizeof(uint32_t)), int(mesh->vertices.size()), const_cast<float*>(&mesh->vertices[0].x),
            int(sizeof(Vector3)));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(groundData.get(), true);
        ground = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, groundShape.get(), btVector3(0, 0, 0)));
        world.addRigidBody(ground.get());
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 35000.0f / 1300.0f; // Bullet scales these by the chassis mass
        tuning.m_suspensionDamping = 4500.0f / 1300.0f;
        tuning.m_suspensionCompression = 4500.0f / 1300.0f;
        tuning.m_frictionSlip = 1.0f;
        // In newtons, far above the roughly 3,200 N each wheel carries at rest (1300 x 9.81 / 4).
        tuning.m_maxSuspensionForce = 1e5f;
        tuning.m_maxSuspensionTravelCm = 30.0f;
        for (int i = 0; i < count; ++i) {
            btVector3 inertia;
            chassisShape.calculateLocalInertia(1300.0f, inertia);
            const Vector3 p = Spot(i, count);
            btTransform start(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            btRigidBody::btRigidBodyConstructionInfo info(1300.0f, nullptr, &chassisShape, inertia);
            info.m_startWorldTransform = start;
            auto body = std::make_unique<btRigidBody>(info);
            // Bullet puts slow bodies to sleep, and a sleeping chassis would neither drive off nor
            // cost its full share of the step.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            // Right, up and forward as axis numbers: x, y and z, matching the layout of Mounts.
            vehicle->setCoordinateSystem(0, 1, 2);
            for (const Vector3& mount : Mounts)
                vehicle->addWheel(btVector3(mount.x, mount.y, mount.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f,
                                  0.33f, tuning, mount.z > 0);
            vehicle->setSteeringValue(SteerDegrees * Math::Deg2Rad, 0);
            vehicle->setSteeringValue(SteerDegrees * Math::Deg2Rad, 1);
            // As an action the vehicle is updated inside stepSimulation, so its ray casts and
            // wheel forces are part of the timed step.
            world.addAction(vehicle.get());
            // Moving the unique_ptr leaves the body where it is, so the pointers held by the world
            // and the vehicle stay valid.
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
    }
    // The vehicles and bodies are declared after the world and so are destroyed before it. Taking
    // them out first keeps the world from holding pointers to freed objects.
    ~BulletCars() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }

    void Step() {
        for (auto& v : vehicles) {
            // The same 400 of wheel torque expressed as a push at the contact: divided by the 0.33
            // m radius, about 1,212 N per driven wheel.
            const float force = Throttle(v->getRigidBody()->getLinearVelocity().length(), 400.0f / 0.33f);
            v->applyEngineForce(force, 2);
            v->applyEngineForce(force, 3);
        }
        // Zero substeps makes Bullet advance by exactly the time passed, in one step, with no
        // accumulator or interpolation.
        world.stepSimulation(Dt, 0, Dt);
    }
};

void BM_CarsOnMesh(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Warning);
    const int count = int(state.range(0));
    OurCars ours(count);
    BulletCars theirs(count);
    // Two seconds of simulated time, outside all the counters.
    for (int i = 0; i < 100; ++i) { // settle and get going
        ours.Step();
        theirs.Step();
    }
    double oursSeconds = 0.0, theirsSeconds = 0.0;
    uint64_t allocations = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        const auto t0 = Clock::now();
        ours.Step();
        const auto t1 = Clock::now();
        // Read before Bullet's step, so only our allocations are counted. The benchmark's own time
        // covers both sides together; the split comes from the three clock readings.
        allocations += Bench::AllocationCount() - before;
        theirs.Step();
        const auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        theirsSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
    }
    // 1 s over 2,000 steps of 50 cars is 10 µs. Our figure includes the fixed cost of a runtime
    // frame, which with one car falls entirely on that car.
    const double ourUs = oursSeconds * 1e6 / double(steps) / count;
    const double theirUs = theirsSeconds * 1e6 / double(steps) / count;
    state.counters["ours_us_per_car"] = ourUs;
    state.counters["bullet_us_per_car"] = theirUs;
    state.counters["ratio"] = ourUs / theirUs;
    state.counters["ours_steps_per_s"] = double(steps) / oursSeconds;
    state.counters["bullet_steps_per_s"] = double(steps) / theirsSeconds;
    state.counters["ours_allocs_per_step"] = double(allocations) / double(steps);
    // Mean speeds after the last step show whether both sides were really driving, without which
    // the ratio would say little.
    float speed = 0.0f;
    for (RigidBody* b : ours.bodies) speed += b->Velocity().Magnitude();
    state.counters["ours_mean_speed"] = speed / float(count);
    float theirSpeed = 0.0f;
    for (auto& v : theirs.vehicles) theirSpeed += v->getRigidBody()->getLinearVelocity().length();
    state.counters["bullet_mean_speed"] = theirSpeed / float(count);
}
BENCHMARK(BM_CarsOnMesh)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
