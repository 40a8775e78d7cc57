#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/traffic/GridNetwork.h"
#include "TrafficTestSupport.h"

namespace {

using namespace TrafficTest;

TEST(TrafficDriving, FollowsAStraightLaneAndATurnAndStopsAtTheDeadEnd) {
    TestSupport::LogCapture log;
    TrafficWorld w;
    auto net = StraightThenTurn();
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) { s.SetNetwork(net); });
    ASSERT_EQ(t.AddCar(0, 5.0f), 0);
    float worst = 0.0f, worstHeading = 0.0f;
    bool turned = false;
    for (int step = 0; step < 60 * 50; ++step) {
        w.Steps(1);
        // The body as physics has it, not only the traffic system's own record.
        const Vector3 p = t.CarObject(0)->GetTransform().Position();
        const int lane = t.CarLane(0);
        worst = std::max(worst, DistanceToPolyline(net->lanes[size_t(lane)].points, p));
        const Vector3 forward = t.CarObject(0)->GetTransform().Forward();
        worstHeading = std::max(worstHeading, Vector3::Angle(forward, t.Lanes().DirectionAt(lane, t.CarDistance(0))));
        turned = turned || lane == 2;
    }
    EXPECT_TRUE(turned);
    EXPECT_LT(worst, 0.5f);
    EXPECT_LT(worstHeading, 10.0f) << "yaw follows the path";
    // Dead end: stopped with the front bumper just short of the lane's end, one warning about it.
    EXPECT_EQ(t.CarLane(0), 2);
    EXPECT_EQ(t.CarSpeed(0), 0.0f);
    const float front = t.CarPosition(0).x + t.CarSize(0).z * 0.5f;
    EXPECT_LE(front, 75.0f);
    EXPECT_GT(front, 73.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(TrafficDriving, SlowsForTheBendAndCruisesBelowTheLimit) {
    TrafficWorld w;
    auto net = StraightThenTurn();
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) {
        s.settings.cruiseSpread = 0.0f;
        s.SetNetwork(net);
    });
    t.AddCar(0, 5.0f);
    float topStraight = 0.0f, topTurn = 0.0f;
    for (int step = 0; step < 20 * 50; ++step) {
        w.Steps(1);
        (t.CarLane(0) == 1 ? topTurn : topStraight) = std::max(t.CarLane(0) == 1 ? topTurn : topStraight, t.CarSpeed(0));
    }
    EXPECT_NEAR(topStraight, 11.0f * t.settings.cruiseFactor, 0.05f);
    // A radius of 15 m at 2.5 m/s² lateral: about 6.1 m/s.
    EXPECT_LT(topTurn, 6.3f);
    EXPECT_GT(topTurn, 5.0f);
}

// The car ahead is held; the follower starts 60 m behind at speed and must stop a safe gap short.
TEST(TrafficDriving, KeepsItsGapBehindAStoppedCarOnTheSameOrTheNextLane) {
    struct Case {
        const char* what;
        int leaderLane;
        float leaderAt;
    };
    const Case cases[] = {{"same lane", 0, 50.0f}, {"next lane", 1, 4.0f}};
    for (const Case& c : cases) {
        TrafficWorld w;
        auto net = StraightThenTurn();
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) { s.SetNetwork(net); });
        const int leader = t.AddCar(c.leaderLane, c.leaderAt);
        const int follower = t.AddCar(0, 3.0f, 9.0f);
        t.HoldCar(leader, true);
        float closest = Math::Infinity;
        for (int step = 0; step < 15 * 50; ++step) {
            w.Steps(1);
            ASSERT_FALSE(CarsOverlap(t, leader, follower, 0.0f)) << c.what;
            const float centres = Vector3::Distance(t.CarPosition(leader), t.CarPosition(follower));
            closest = std::min(closest, centres - (t.CarSize(leader).z + t.CarSize(follower).z) * 0.5f);
        }
        EXPECT_EQ(t.CarSpeed(follower), 0.0f) << c.what;
        EXPECT_GT(closest, 1.0f) << c.what;
        EXPECT_LT(closest, 3.5f) << c.what << ": stopped close behind, not far away";

        // Released, the leader drives off and the follower goes after it.
        t.HoldCar(leader, false);
        w.Seconds(3.0f);
        EXPECT_GT(t.CarSpeed(follower), 1.0f) << c.what;
    }
}

TEST(TrafficDriving, WaitsAtARedStopLineAndGoesOnGreen) {
    TrafficWorld w;
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) { s.SetNetwork(CrossJunction()); });
    t.HoldJunctionPhase(0, JunctionSignals::AllRed);
    const int car = t.AddCar(1, 60.0f, 8.0f); // from +Z southwards, group 1
    const Vector3 start = t.Lanes().PointAt(1, 0.0f), dir = Vector3::Back();
    const float line = 120.0f;
    // Longer than the creep timeout: a red light is never crept through.
    for (int step = 0; step < 20 * 50; ++step) {
        w.Steps(1);
        ASSERT_LE(FrontAlong(t, car, start, dir), line);
    }
    EXPECT_EQ(t.CarSpeed(car), 0.0f);
    EXPECT_GT(FrontAlong(t, car, start, dir), line - 1.5f);
    // Green for the other group changes nothing; its own group lets it go.
    t.HoldJunctionPhase(0, 0);
    w.Seconds(3.0f);
    EXPECT_EQ(t.CarLane(car), 1);
    t.HoldJunctionPhase(0, 1);
    w.Seconds(4.0f);
    EXPECT_NE(t.CarLane(car), 1);
    EXPECT_GT(t.CarSpeed(car), 2.0f);
}

// Queues on all four approaches with the signals cycling: the X and Z streams take turns in the box.
TEST(TrafficDriving, CrossingStreamsNeverShareTheJunctionBox) {
    TrafficWorld w;
    auto net = CrossJunction();
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) { s.SetNetwork(net); });
    for (int lane = 0; lane < 4; ++lane)
        for (int k = 0; k < 6; ++k) t.AddCar(lane, 110.0f - float(k) * 9.0f);
    int passedX = 0, passedZ = 0;
    std::vector<int> lastLane(size_t(t.CarCount()), -1);
    for (int step = 0; step < 60 * 50; ++step) {
        w.Steps(1);
        bool x = false, z = false;
        for (int i = 0; i < t.CarCount(); ++i) {
            const Vector3 p = t.CarPosition(i), s = t.CarSize(i);
            // Any part of the car inside the box.
            const bool inside = std::max(std::fabs(p.x), std::fabs(p.z)) - s.z * 0.5f < 10.0f && std::min(std::fabs(p.x), std::fabs(p.z)) < 10.0f;
            const bool alongX = std::fabs((t.CarRotation(i) * Vector3::Forward()).x) > 0.5f;
            if (inside) (alongX ? x : z) = true;
            if (t.CarLane(i) >= 8 && lastLane[size_t(i)] < 8) ++(alongX ? passedX : passedZ);
            lastLane[size_t(i)] = t.CarLane(i);
        }
        ASSERT_FALSE(x && z) << "at " << step * 0.02f << " s";
    }
    EXPECT_GE(passedX, 6);
    EXPECT_GE(passedZ, 6);
}

// A car stuck on a crossing path (held, past the crossing point) would keep the X approach waiting at
// its green for ever; after the creep timeout the waiting car goes through slowly, never into it.
TEST(TrafficDriving, ALongWaitAtGreenCreepsPastAStuckCar) {
    TrafficWorld w;
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) { s.SetNetwork(CrossJunction()); });
    t.HoldJunctionPhase(0, 0); // X has green throughout
    const int stuck = t.AddCar(4, 17.0f);
    t.HoldCar(stuck, true);
    const int car = t.AddCar(2, 100.0f, 6.0f);
    float leftAt = -1.0f, fastest = 0.0f;
    for (int step = 0; step < 25 * 50 && leftAt < 0.0f; ++step) {
        w.Steps(1);
        ASSERT_FALSE(CarsOverlap(t, stuck, car));
        if (t.CarLane(car) != 2) leftAt = float(step) * 0.02f;
    }
    ASSERT_GT(leftAt, 0.0f) << "never got through";
    EXPECT_GT(leftAt, t.settings.creepAfterSeconds);
    for (int step = 0; step < 12 * 50 && t.CarLane(car) == 6; ++step) {
        w.Steps(1);
        fastest = std::max(fastest, t.CarSpeed(car));
        ASSERT_FALSE(CarsOverlap(t, stuck, car));
    }
    EXPECT_LE(fastest, t.settings.creepSpeed + 1e-3f);
    EXPECT_EQ(t.CarLane(car), 10) << "out on the exit";
}

// A whole grid with 30 cars for two minutes: nobody ever overlaps, and nobody is stuck for good.
TEST(TrafficDriving, GridTrafficNeverOverlapsAndKeepsMoving) {
    TrafficWorld w;
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) {
        s.settings.carsAmount = 30;
        s.settings.seed = 3;
        s.SetNetwork(std::make_shared<RoadNetwork>(BuildGridNetwork({})));
    });
    ASSERT_EQ(t.CarCount(), 30);
    std::vector<float> travelled(30, 0.0f);
    std::vector<Vector3> last(30);
    for (int i = 0; i < 30; ++i) last[size_t(i)] = t.CarPosition(i);
    for (int step = 0; step < 120 * 50; ++step) {
        w.Steps(1);
        for (int i = 0; i < 30; ++i) {
            travelled[size_t(i)] += Vector3::Distance(last[size_t(i)], t.CarPosition(i));
            last[size_t(i)] = t.CarPosition(i);
            for (int k = i + 1; k < 30; ++k) ASSERT_FALSE(CarsOverlap(t, i, k)) << i << " and " << k << " at " << step * 0.02f << " s";
        }
    }
    for (int i = 0; i < 30; ++i) EXPECT_GT(travelled[size_t(i)], 150.0f) << "car " << i;
}

} // namespace
