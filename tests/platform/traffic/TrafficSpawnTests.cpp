/*
 * These tests load a TrafficSystem with chosen settings, let it place cars on a road network, and
 * check the result through its per-car queries. Settings, and usually the network, are set in the
 * load callback, before the scene comes alive; one test hands the network over later to show that
 * spawning then happens inside SetNetwork. A car's index ties together its lane, distance, size
 * and object in every query. LogCapture is created before the world so that it also sees messages
 * logged while the scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/GridNetwork.h"
#include "TrafficTestSupport.h"

namespace {

using namespace TrafficTest;

// Each call builds a separate network, so worlds and repeated SetNetwork calls in these tests
// never share one.
std::shared_ptr<RoadNetwork> Grid() { return std::make_shared<RoadNetwork>(BuildGridNetwork({})); }

TEST(TrafficSpawn, SpreadsCarsOverLanesWithoutOverlapsOrConnectorsAndKeepsThePointClear) {
    TestSupport::LogCapture log;
    TrafficWorld w;
    const Vector3 keepClear{-80.0f, 0.0f, -40.0f};
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) {
        s.settings.carsAmount = 30;
        s.settings.keepClearPoint = keepClear;
        s.SetNetwork(Grid());
    });
    ASSERT_EQ(t.CarCount(), 30);
    // Indexed by lane number, so it needs a slot for connectors too, even though no car may be on
    // one.
    std::vector<int> perLane(size_t(t.Lanes().LaneCount()), 0);
    for (int i = 0; i < 30; ++i) {
        const int lane = t.CarLane(i);
        EXPECT_FALSE(t.Lanes().IsConnector(lane));
        // The distance is measured to the car's centre. Keeping half a length free at both ends
        // puts the whole car on its lane: a 4 m car on a 50 m lane must lie between 2 and 48.
        EXPECT_GE(t.CarDistance(i), t.CarSize(i).z * 0.5f);
        EXPECT_LE(t.CarDistance(i), t.Lanes().Length(lane) - t.CarSize(i).z * 0.5f);
        EXPECT_GE(Vector3::Distance(t.CarPosition(i), keepClear), 20.0f);
        ++perLane[size_t(lane)];
        // Starting at i + 1 checks each pair once. Zero slack is stricter than the helper's
        // default, which shrinks both cars by 5 cm a side.
        for (int k = i + 1; k < 30; ++k) EXPECT_FALSE(CarsOverlap(t, i, k, 0.0f)) << i << " " << k;
    }
    int lanesUsed = 0;
    for (int n : perLane) lanesUsed += n > 0;
    // With 30 cars on at least 12 lanes, the used lanes average no more than 2.5 cars each.
    EXPECT_GE(lanesUsed, 12) << "spread over the network";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(TrafficSpawn, ANetworkTooSmallGetsFewerCarsAndOneWarning) {
    TestSupport::LogCapture log;
    auto net = std::make_shared<RoadNetwork>();
    Lane loop;
    // A closed rectangle of 30 + 20 + 30 + 20 = 100 m. The last point repeats the first and the
    // lane is its own successor, so cars can circle without end. Thirty cars would have only 3.3 m
    // each, which is why fewer are expected.
    loop.points = {{0, 0, 0}, {0, 0, 30}, {20, 0, 30}, {20, 0, 0}, {0, 0, 0}};
    loop.next = {0};
    net->lanes = {loop};
    TrafficWorld w;
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) {
        s.settings.carsAmount = 30;
        s.SetNetwork(net);
    });
    EXPECT_GT(t.CarCount(), 3);
    EXPECT_LT(t.CarCount(), 15);
    for (int i = 0; i < t.CarCount(); ++i)
        for (int k = i + 1; k < t.CarCount(); ++k) EXPECT_FALSE(CarsOverlap(t, i, k, 0.0f));
    // The shortage is reported once for the whole spawn, not once for each car that found no room.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    // The loop keeps them going round without touching.
    for (int step = 0; step < 30 * 50; ++step) {
        // 1500 steps of 0.02 s make 30 s of driving. The pair check is an ASSERT so that the first
        // overlap ends the test instead of repeating on later steps.
        w.Steps(1);
        for (int i = 0; i < t.CarCount(); ++i)
            for (int k = i + 1; k < t.CarCount(); ++k) ASSERT_FALSE(CarsOverlap(t, i, k));
    }
    // Standing cars would pass the overlap check as well, so the first one must still be moving.
    EXPECT_GT(t.CarSpeed(0), 1.0f);
}

TEST(TrafficSpawn, WaitsForTheNetworkAndWarnsWhenItIsEmpty) {
    TestSupport::LogCapture log;
    TrafficWorld w;
    // No network is given here, so the system comes alive with nothing to spawn on. That counts as
    // waiting and must stay silent.
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) { s.settings.carsAmount = 10; });
    w.Steps(5);
    EXPECT_EQ(t.CarCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // An empty network, unlike a missing one, is a final answer: the warning is expected within
    // this call, before another step runs.
    t.SetNetwork(std::make_shared<RoadNetwork>());
    EXPECT_EQ(t.CarCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    w.Steps(5);

    t.SetNetwork(Grid()); // arriving after Start: spawns at once
    EXPECT_EQ(t.CarCount(), 10);
    const Ref<GameObject> first = t.CarObject(0);
    t.SetNetwork(Grid()); // a new network replaces the cars
    EXPECT_EQ(t.CarCount(), 10);
    // The old objects are checked only after a step, so they need not be gone by the time
    // SetNetwork returns.
    w.Steps(1);
    EXPECT_TRUE(first.IsNull()) << "the old cars are gone";
    t.Clear();
    EXPECT_EQ(t.CarCount(), 0);
    // A refused car is reported by the return value -1 and, as the next check shows, without an
    // error in the log.
    EXPECT_EQ(t.AddCar(999, 0.0f), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Runs a whole world of its own per call and copies the positions out before that world is
// destroyed on return.
std::vector<Vector3> PositionsAfter(uint64_t seed, float seconds) {
    TrafficWorld w;
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) {
        s.settings.seed = seed;
        s.settings.carsAmount = 30;
        s.SetNetwork(Grid());
    });
    w.Seconds(seconds);
    std::vector<Vector3> out;
    for (int i = 0; i < t.CarCount(); ++i) out.push_back(t.CarPosition(i));
    return out;
}

TEST(TrafficSpawn, SameSeedSamePositionsAfterTenSeconds) {
    const auto a = PositionsAfter(11, 10.0f), b = PositionsAfter(11, 10.0f), c = PositionsAfter(12, 10.0f);
    ASSERT_EQ(a.size(), 30u);
    ASSERT_EQ(b.size(), 30u);
    // Compared without tolerance: the same seed must repeat the run exactly, since small
    // differences would grow as cars react to each other.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].ExactlyEquals(b[i])) << i;
    int differ = 0;
    for (size_t i = 0; i < a.size() && i < c.size(); ++i) differ += !a[i].ExactlyEquals(c[i]);
    EXPECT_GT(differ, 20);
}

// A game variant with settings of its own that nothing reads, on a runtime without physics.
class OnlineTraffic : public TrafficSystem {
public:
    // Sits beside settings.carsAmount, which the test sets to 6. Six cars, with this still at 12,
    // show that the system takes the count from its settings.
    int _carsAmount = 12;
    std::vector<std::string> _onlineNames{"Kestrel", "Moth"};
    float _initialOffset = 3.5f;

    std::vector<std::string> spawned;

protected:
    // The index passed here is the one CarObject takes, so the sixth car is found as "Online5".
    void OnCarSpawned(GameObject& car, int index) override {
        car.SetName("Online" + std::to_string(index));
        spawned.push_back(car.Name());
    }
};

TEST(TrafficSpawn, AGameSubclassWithItsOwnFieldsWorksWithoutPhysics) {
    TestSupport::TestRuntime rt;
    OnlineTraffic* online = nullptr;
    rt.Load([&](Scene& scene) {
        online = &scene.CreateObject("Online").AddComponent<OnlineTraffic>();
        online->settings.carsAmount = 6;
        online->SetNetwork(Grid());
    }, "Online", 0.02);
    ASSERT_EQ(online->CarCount(), 6);
    EXPECT_EQ(online->spawned.size(), 6u);
    EXPECT_EQ(online->CarObject(5)->Name(), "Online5");
    EXPECT_EQ(online->_carsAmount, 12);
    const Vector3 before = online->CarObject(0)->GetTransform().Position();
    // 150 frames of 0.02 s are 3 s of driving.
    rt.Frames(150, 0.02);
    EXPECT_GT(Vector3::Distance(online->CarObject(0)->GetTransform().Position(), before), 5.0f);
    EXPECT_EQ(rt.runtime.FindFirst<TrafficSystem>(), online);
}

TEST(TrafficSpawn, CarsGetKinematicBodiesAndBoxesForTemplatesAndBuiltInModels) {
    const Vector3 templateSize{2.0f, 1.6f, 5.0f};
    for (bool useTemplate : {false, true}) {
        TrafficWorld w;
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) {
            s.settings.carsAmount = 8;
            if (useTemplate) {
                s.settings.templateSize = templateSize;
                // The factory adds neither body nor collider, so those checked below come from the
                // system, and the box can only get its length from templateSize.
                s.settings.carTemplates = {[](Scene& scene) -> GameObject& {
                    GameObject& root = scene.CreateObject("Bus");
                    scene.CreateObject("WheelA", root);
                    return root;
                }};
            }
            s.SetNetwork(Grid());
        });
        ASSERT_EQ(t.CarCount(), 8);
        for (int i = 0; i < 8; ++i) {
            GameObject& car = *t.CarObject(i);
            auto* body = car.GetComponent<RigidBody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->IsKinematic());
            EXPECT_EQ(car.Layer(), t.settings.carLayer);
            auto* box = car.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_NEAR(box->Size().z, t.CarSize(i).z, 1e-4f);
            if (useTemplate) {
                EXPECT_EQ(car.Name(), "Bus");
                EXPECT_EQ(t.CarSize(i), templateSize);
            } else {
                std::vector<MeshRenderer*> renderers;
                car.GetComponentsInChildren<MeshRenderer>(renderers);
                EXPECT_LE(renderers.size(), 7u) << "a few draw calls per car near, one far off";
            }
        }
        // Wheels ("Wheel..." children) spin as the cars drive.
        Transform* wheel = t.CarObject(0)->GetTransform().Find(useTemplate ? "WheelA" : "Model/WheelFL");
        ASSERT_NE(wheel, nullptr);
        const Quaternion start = wheel->LocalRotation();
        w.Seconds(3.0f);
        EXPECT_GT(Quaternion::Angle(wheel->LocalRotation(), start), 1.0f);
    }
}

} // namespace
