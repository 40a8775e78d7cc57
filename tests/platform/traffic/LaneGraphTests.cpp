/*
 * Checks how lanes are measured and cleaned up, which ways through a junction exclude each other,
 * and how signals cycle. The lane tests fill a RoadNetwork by hand or from a grid spec, pass it to
 * LaneGraph::Build and then only query the graph; the 2.5 given to Build is the sideways
 * acceleration behind the bend speeds. The signal test needs no roads: it calls Reset with the
 * group counts, sets the durations, and then steps time with Advance while reading Phase.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Random.h"
#include "platform/traffic/GridNetwork.h"
#include "platform/traffic/JunctionSignals.h"
#include "platform/traffic/LaneGraph.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

TEST(LaneGraph, SamplesByDistanceAlongUnevenSegments) {
    RoadNetwork net;
    Lane lane;
    // The segments are 10, 0 and 5 m long, 15 in all. The one without length has no direction of
    // its own and must not disturb sampling.
    lane.points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {5, 0, 10}}; // a repeated point is one point
    net.lanes = {lane};
    LaneGraph g;
    g.Build(net, 2.5f);
    EXPECT_FLOAT_EQ(g.Length(0), 15.0f);
    struct Case {
        float distance;
        Vector3 point, direction;
    };
    // Distances off either end clamp to the end point and keep the direction of the end segment.
    // Distance 12 is 2 m into the second leg, hence (2, 0, 10).
    const Case cases[] = {{-1, {0, 0, 0}, Vector3::Forward()}, {4, {0, 0, 4}, Vector3::Forward()},
                          {12, {2, 0, 10}, Vector3::Right()}, {99, {5, 0, 10}, Vector3::Right()}};
    for (const Case& c : cases) {
        EXPECT_EQ(g.PointAt(0, c.distance), c.point) << c.distance;
        EXPECT_EQ(g.DirectionAt(0, c.distance), c.direction) << c.distance;
    }
    // The sharp corner counts as a bend over at most 4 m: sqrt(2.5 * 4 / (pi/2)).
    ASSERT_EQ(g.Bends(0).size(), 1u);
    // The corner is at 10 m, and the bend is reported 4 m before it. Its radius is 4 / (pi/2),
    // about 2.55 m, which gives a speed of about 2.52.
    EXPECT_FLOAT_EQ(g.Bends(0)[0].distance, 6.0f);
    EXPECT_NEAR(g.Bends(0)[0].speed, std::sqrt(2.5f * 4.0f / (Math::Pi / 2)), 1e-3f);
    // Height is ignored: the point is 2 m beyond the leg at z = 10, and its y of 5 adds nothing.
    EXPECT_NEAR(g.DistanceXZ(0, {3, 5, 12}), 2.0f, 1e-5f);
}

TEST(LaneGraph, BadLanesAndLinksAreDroppedWithWarnings) {
    // Must exist before Build, whose warnings it counts.
    TestSupport::LogCapture log;
    RoadNetwork net;
    net.junctions.push_back({});
    net.lanes.resize(5);
    net.lanes[0].points = {{0, 0, 0}, {0, 0, 10}};
    // Only the link to lane 1 can stay: 7 and -1 are outside the five lanes, and lane 2 is
    // unusable.
    net.lanes[0].next = {1, 7, 2, -1};
    net.lanes[1].points = {{0, 0, 10}, {0, 0, 20}};
    net.lanes[1].next = {3};
    net.lanes[2].points = {{1, 0, 1}};                  // one point: not drivable
    net.lanes[3].points = {{0, 0, 20}, {0, 0, 30}};
    net.lanes[3].junction = 4;                          // no such junction
    net.lanes[3].next = {0};
    net.lanes[4].points = {{5, 0, 0}, {5, 0, 10}};
    net.lanes[4].junction = 0;
    net.lanes[4].signalGroup = 9;                       // junction 0 has 2 groups
    net.lanes[4].speedLimit = -3.0f;
    LaneGraph g;
    g.Build(net, 2.5f);

    ASSERT_EQ(g.Next(0).size(), 1u);
    EXPECT_EQ(g.Next(0)[0], 1);
    EXPECT_FALSE(g.Usable(2));
    EXPECT_EQ(g.StopJunction(3), -1);
    // A bad signal group falls back to group 0 and a negative speed limit to a positive one, so
    // the lane itself stays usable.
    EXPECT_EQ(g.SignalGroup(4), 0);
    EXPECT_GT(g.SpeedLimit(4), 0.0f);
    EXPECT_EQ(g.DeadEndCount(), 1); // lane 4; lane 2 is not drivable at all
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 5); // one line per kind of problem
}

// At the centre junction of a 3 x 3 grid: which connectors may not be used at once.
TEST(LaneGraph, GridJunctionConflictsFollowTheGeometry) {
    GridNetworkSpec spec;
    const RoadNetwork net = BuildGridNetwork(spec);
    LaneGraph g;
    g.Build(net, 2.5f);
    EXPECT_EQ(g.DeadEndCount(), 0);

    const Vector3 centre = net.junctions[4].centre;
    // Finds a connector by its two ends. Cross(Up, in) points to the right of travel, so a car
    // heading north enters at the south edge, laneOffset to the east.
    auto connector = [&](Vector3 in, Vector3 out) {
        const Vector3 start = centre - in * spec.junctionRadius + Vector3::Cross(Vector3::Up(), in) * spec.laneOffset;
        const Vector3 end = centre + out * spec.junctionRadius + Vector3::Cross(Vector3::Up(), out) * spec.laneOffset;
        for (int i = 0; i < g.LaneCount(); ++i)
            if (g.IsConnector(i) && g.PointAt(i, 0) == start && g.PointAt(i, g.Length(i)) == end) return i;
        ADD_FAILURE() << "no connector";
        return -1;
    };
    auto conflict = [&](int a, int b) {
        for (int c : g.Conflicts(a))
            if (c == b) return true;
        return false;
    };
    const Vector3 N = Vector3::Forward(), S = Vector3::Back(), E = Vector3::Right(), W = Vector3::Left();
    struct Case {
        const char* what;
        Vector3 in1, out1, in2, out2;
        bool conflict;
    };
    // Paths conflict when they cross or end in the same exit lane. Sharing only the start is no
    // conflict, as with the straight and the right turn from one approach.
    const Case cases[] = {
        {"crossing straights", N, N, E, E, true},
        {"opposite straights", N, N, S, S, false},
        {"straight and right turn from one approach", N, N, N, E, false},
        {"left turn across oncoming straight", N, W, S, S, true},
        {"right turn merging with a straight", N, E, E, E, true},
        {"opposite right turns", N, E, S, W, false},
    };
    for (const Case& c : cases) {
        const int a = connector(c.in1, c.out1), b = connector(c.in2, c.out2);
        EXPECT_EQ(conflict(a, b), c.conflict) << c.what;
        // The relation must hold both ways round, whichever connector is asked first.
        EXPECT_EQ(conflict(b, a), c.conflict) << c.what;
    }
}

TEST(JunctionSignals, GroupsTakeTurnsWithAllRedBetweenAndOffsets) {
    Random random(7);
    JunctionSignals s;
    // Junction 0 has 2 groups and junction 1 has 3, hence the j + 2 below. The fixed seed makes
    // the offsets repeatable.
    s.Reset({2, 3}, random);
    s.SetDurations(7.0f, 1.5f);
    const float dt = 0.01f;
    float green[2][3] = {}, red[2] = {};
    int last[2] = {-2, -2}, lastGreen[2] = {-1, -1};
    float redRun[2] = {}, shortestRedBetween[2] = {99, 99};
    bool differ = false;
    for (int step = 0; step < int(3 * 8.5f / dt); ++step) { // one full cycle of the 3-group junction
        s.Advance(dt);
        for (int j = 0; j < 2; ++j) {
            const int phase = s.Phase(j);
            if (phase >= 0) {
                green[j][phase] += dt;
                // Only an all-red run that follows a green already seen is measured; the first one
                // may be cut short by the starting offset.
                if (last[j] == JunctionSignals::AllRed && lastGreen[j] >= 0 && step > 0) {
                    EXPECT_EQ(phase, (lastGreen[j] + 1) % (j + 2)) << "groups go in order";
                    shortestRedBetween[j] = std::min(shortestRedBetween[j], redRun[j]);
                }
                lastGreen[j] = phase;
                redRun[j] = 0;
            } else {
                red[j] += dt;
                redRun[j] += dt;
            }
            last[j] = phase;
        }
        differ = differ || (s.Phase(0) >= 0) != (s.Phase(1) >= 0);
    }
    // The 2-group junction ran 1.5 cycles, the 3-group one exactly one.
    for (int g = 0; g < 3; ++g) EXPECT_NEAR(green[1][g], 7.0f, 0.05f);
    EXPECT_NEAR(red[1], 4.5f, 0.05f);
    // Only the sum is checked, since the offset decides how 1.5 cycles divide between the two
    // groups. Likewise the 4.5 s of red above are three pauses of 1.5 s.
    EXPECT_NEAR(green[0][0] + green[0][1], 1.5f * 14.0f, 0.05f);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(shortestRedBetween[j], 1.5f, 0.02f);
    EXPECT_TRUE(differ) << "offsets keep junctions out of lock-step";

    // A held group stays green even through 100 s, which is several full cycles.
    s.Hold(0, 1);
    s.Advance(100.0f);
    EXPECT_EQ(s.Phase(0), 1);
    s.Hold(0, 5); // no such group: all red
    EXPECT_EQ(s.Phase(0), JunctionSignals::AllRed);
    s.Release(0);
    // A junction that does not exist reads as all red.
    EXPECT_EQ(s.Phase(9), JunctionSignals::AllRed);
}

} // namespace
