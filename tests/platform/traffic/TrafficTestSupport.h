#pragma once
// Hand-made networks and a physics world holding one traffic system, stepped 0.02 s per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTestSupport.h"
#include "platform/traffic/TrafficSystem.h"

namespace TrafficTest {

using namespace Platform;

// Lane 0 north 60 m, lane 1 a quarter circle of radius 15 m (or as given) turning right (east),
// lane 2 east 60 m, which ends with no next lane.
inline std::shared_ptr<RoadNetwork> StraightThenTurn(float radius = 15.0f) {
    auto net = std::make_shared<RoadNetwork>();
    Lane a, turn, b;
    a.points = {{0, 0, 0}, {0, 0, 60}};
    const Vector3 centre{radius, 0, 60};
    for (int k = 0; k <= 12; ++k) {
        const float angle = float(k) / 12.0f * Math::Pi * 0.5f;
        turn.points.push_back(centre + Vector3(-radius * std::cos(angle), 0, radius * std::sin(angle)));
    }
    b.points = {{radius, 0, 60 + radius}, {radius + 60, 0, 60 + radius}};
    a.next = {1};
    turn.next = {2};
    net->lanes = {a, turn, b};
    return net;
}

// One + junction at the origin (radius 10 m) with straight connectors only. Approaches run 120 m to
// their stop lines, exits 150 m on to dead ends. Group 0 drives along X, group 1 along Z.
// Lanes: 4 approaches (0 from -Z going +Z, 1 from +Z, 2 from -X going +X, 3 from +X), then their
// connectors 4..7 and exits 8..11 in the same order.
inline std::shared_ptr<RoadNetwork> CrossJunction() {
    auto net = std::make_shared<RoadNetwork>();
    net->junctions.push_back({Vector3::Zero(), 10.0f, 2});
    const Vector3 dirs[4] = {Vector3::Forward(), Vector3::Back(), Vector3::Right(), Vector3::Left()};
    net->lanes.resize(12);
    for (int i = 0; i < 4; ++i) {
        const Vector3 d = dirs[i];
        const Vector3 side = Vector3::Cross(Vector3::Up(), d) * 1.75f;
        Lane& in = net->lanes[size_t(i)];
        in.points = {d * -130.0f + side, d * -10.0f + side};
        in.junction = 0;
        in.signalGroup = std::fabs(d.x) > 0.5f ? 0 : 1;
        in.next = {4 + i};
        Lane& through = net->lanes[size_t(4 + i)];
        through.points = {d * -10.0f + side, d * 10.0f + side};
        through.connector = true;
        through.next = {8 + i};
        net->lanes[size_t(8 + i)].points = {d * 10.0f + side, d * 160.0f + side};
    }
    return net;
}

inline float DistanceToPolyline(const std::vector<Vector3>& points, Vector3 p) {
    float best = Math::Infinity;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 a = points[i], ab = points[i + 1] - a;
        const float t = Math::Clamp01(Vector3::Dot(p - a, ab) / ab.SqrMagnitude());
        best = std::min(best, Vector3::Distance(a + ab * t, p));
    }
    return best;
}

// True when the two cars' ground rectangles overlap, each shrunk by `slack` metres on every side.
inline bool CarsOverlap(const TrafficSystem& t, int a, int b, float slack = 0.05f) {
    struct R {
        float cx, cz, fx, fz, hl, hw;
    };
    auto rect = [&](int i) {
        Vector3 f = t.CarRotation(i) * Vector3::Forward();
        f.y = 0;
        f = f.Normalized();
        const Vector3 p = t.CarPosition(i), s = t.CarSize(i);
        return R{p.x, p.z, f.x, f.z, s.z * 0.5f - slack, s.x * 0.5f - slack};
    };
    const R ra = rect(a), rb = rect(b);
    const float axes[4][2] = {{ra.fx, ra.fz}, {-ra.fz, ra.fx}, {rb.fx, rb.fz}, {-rb.fz, rb.fx}};
    for (const auto& ax : axes) {
        auto extent = [&](const R& r) {
            return r.hl * std::fabs(r.fx * ax[0] + r.fz * ax[1]) + r.hw * std::fabs(-r.fz * ax[0] + r.fx * ax[1]);
        };
        const float d = std::fabs((rb.cx - ra.cx) * ax[0] + (rb.cz - ra.cz) * ax[1]);
        if (d > extent(ra) + extent(rb)) return false;
    }
    return true;
}

// A physics world whose scene holds a TrafficSystem (no cars of its own unless carsAmount is set).
struct TrafficWorld {
    PhysicsTest::World world;
    TrafficSystem* traffic = nullptr;

    // `configure` runs on the system before the scene comes alive (set settings, network ...).
    template <class System = TrafficSystem, class F>
    System& Load(F configure) {
        System* made = nullptr;
        world.Load([&](Scene& scene) {
            made = &scene.CreateObject("Traffic").AddComponent<System>();
            made->settings.carsAmount = 0;
            configure(*made, scene);
        });
        traffic = made;
        return *made;
    }
    void Seconds(float s) { world.Seconds(s); }
    void Steps(int n) { world.Steps(n); }
};

// A car-sized dynamic box (1300 kg, 1.8 x 1.4 x 4.2 m) standing on the road at `at`, facing along
// `forward`: the player's car, as far as traffic can tell.
inline RigidBody& CarBox(Scene& scene, Vector3 at, Vector3 forward, const char* name = "Focus") {
    GameObject& go = scene.CreateObject(name);
    go.GetTransform().SetPositionAndRotation(at + Vector3(0, 0.7f, 0), Quaternion::LookRotation(forward));
    auto& body = go.AddComponent<RigidBody>();
    body.SetMass(1300.0f);
    go.AddComponent<BoxCollider>(Vector3(1.8f, 1.4f, 4.2f));
    return body;
}

// Ground distance (XZ) from a point to a car box's footprint; 0 inside it.
inline float DistanceToBox(const RigidBody& box, Vector3 p) {
    const Vector3 local = box.Rotation().Inverse() * (p - box.Position());
    const float dx = std::max(0.0f, std::fabs(local.x) - 0.9f), dz = std::max(0.0f, std::fabs(local.z) - 2.1f);
    return std::sqrt(dx * dx + dz * dz);
}

// Front bumper's distance along a straight lane from its first point.
inline float FrontAlong(const TrafficSystem& t, int car, Vector3 laneStart, Vector3 laneDirection) {
    return Vector3::Dot(t.CarPosition(car) - laneStart, laneDirection) + t.CarSize(car).z * 0.5f;
}

} // namespace TrafficTest
