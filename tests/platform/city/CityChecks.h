/*
 * Checks a finished CityLayout through gtest, so any test can hand its city to ExpectValidCity for
 * the rules that hold whatever the settings. That function takes blocks first, then the lane
 * graph, then whatever stands beside the roads, and last the spawn points. The order matters: the
 * lane loop proves every link index in range before StronglyConnected follows the links, and the
 * spawn checks read lanes already known to have points. An ASSERT that fails leaves
 * ExpectValidCity but not the test that called it.
 */
#pragma once
// What every generated city must satisfy, whatever its settings: lanes that always lead on, buildings
// and street furniture off the roads, spawn points on their lanes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/city/CityLayout.h"

namespace CityTest {

using namespace Platform;

// An axis-aligned patch of ground in X and Z; height plays no part. Both tests need x0 <= x1 and
// z0 <= z1, and nothing here sorts the corners.
struct Rect {
    float x0, z0, x1, z1;
    // Overlap with a positive area (touching edges do not count).
    bool Overlaps(const Rect& o, float slack = 0.01f) const {
        // The overlap must be deeper than the slack on both axes. With x1 = 10 and o.x0 = 10, 10 <
        // 9.99 fails, so a shared edge passes, and so does a 5 mm rounding error.
        return x0 < o.x1 - slack && o.x0 < x1 - slack && z0 < o.z1 - slack && o.z0 < z1 - slack;
    }
    // Strict on all four sides: a point exactly on the edge is outside, so a lamp right on the
    // road's edge counts as off it.
    bool Contains(Vector3 p) const { return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1; }
};

inline std::vector<Rect> RoadRects(const CityLayout& city) {
    std::vector<Rect> out;
    for (const RoadJunction& j : city.junctions)
        out.push_back({j.centre.x - j.halfSize, j.centre.z - j.halfSize, j.centre.x + j.halfSize, j.centre.z + j.halfSize});
    for (const RoadSegment& s : city.segments) {
        const float h = s.width * 0.5f;
        // The segment's line is the middle of the road: width 12 at z = 100 covers 94 to 106. The
        // start must have the smaller coordinate, or the rectangle turns inside out and Contains
        // matches nothing.
        out.push_back(s.alongX ? Rect{s.start.x, s.start.z - h, s.end.x, s.start.z + h}
                               : Rect{s.start.x - h, s.start.z, s.start.x + h, s.end.z});
    }
    return out;
}

// Projects p onto the line and clamps to the ends: from (0,0,0) to (10,0,0), a point at x = 12
// gives t = 1.2, clamped to 1, so the distance is 2. The 1e-6 floor avoids dividing by zero when a
// equals b; t is then 0 and the distance is to a.
inline float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float t = Math::Clamp01(Vector3::Dot(p - a, ab) / std::max(ab.SqrMagnitude(), 1e-6f));
    return Vector3::Distance(p, a + ab * t);
}

// Every lane reachable from lane 0, and lane 0 reachable from every lane.
inline bool StronglyConnected(const RoadNetwork& net) {
    const size_t n = net.lanes.size();
    // Lists for each lane the lanes that lead into it, so a walk from lane 0 along these finds the
    // lanes that can reach lane 0.
    std::vector<std::vector<int>> reverse(n);
    for (size_t i = 0; i < n; ++i)
        for (int j : net.lanes[i].next) reverse[size_t(j)].push_back(int(i));
    // A depth-first walk from lane 0. It needs at least one lane, as seen[0] is written before
    // anything is tested.
    auto reachesAll = [&](auto edges) {
        std::vector<bool> seen(n, false);
        std::vector<int> stack{0};
        seen[0] = true;
        size_t count = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (int j : edges(i))
                if (!seen[size_t(j)]) {
                    // Marked when pushed, not when popped: a lane that several others lead to is
                    // stacked and counted once, which keeps count comparable with n.
                    seen[size_t(j)] = true;
                    ++count;
                    stack.push_back(j);
                }
        }
        return count == n;
    };
    return reachesAll([&](int i) { return net.lanes[size_t(i)].next; }) &&
           reachesAll([&](int i) { return reverse[size_t(i)]; });
}

// Measures the city against the settings stored in it, not those a test asked for, so a request
// that was clamped is judged by its clamped values.
inline void ExpectValidCity(const CityLayout& city) {
    const CitySettings& s = city.settings;
    ASSERT_EQ(city.blocks.size(), size_t(s.blocksX * s.blocksZ));
    ASSERT_NE(city.parkBlock, city.plazaBlock);
    EXPECT_EQ(city.blocks[size_t(city.parkBlock)].kind, BlockKind::Park);
    EXPECT_EQ(city.blocks[size_t(city.plazaBlock)].kind, BlockKind::Plaza);
    EXPECT_GE(city.ramps.size(), 3u);

    const RoadNetwork& net = city.traffic;
    ASSERT_FALSE(net.lanes.empty());
    EXPECT_EQ(net.junctions.size(), city.junctions.size());
    for (size_t i = 0; i < net.lanes.size(); ++i) {
        const Lane& lane = net.lanes[i];
        // The directions below read points[1] and points[size - 2], so fewer than two points must
        // stop here.
        ASSERT_GE(lane.points.size(), 2u) << "lane " << i;
        ASSERT_FALSE(lane.next.empty()) << "lane " << i << " is a dead end";
        for (int next : lane.next) {
            ASSERT_GE(next, 0);
            ASSERT_LT(size_t(next), net.lanes.size());
            EXPECT_LT(Vector3::Distance(net.lanes[size_t(next)].points.front(), lane.points.back()), 0.05f)
                << "lane " << i << " -> " << next;
        }
        const Vector3 first = (lane.points[1] - lane.points[0]).Normalized();
        const Vector3 last = (lane.points.back() - lane.points[lane.points.size() - 2]).Normalized();
        if (lane.connector) {
            // 0.5 is the cosine of 60 degrees: a connector that bends more than that, such as a
            // right-angle turn with a dot of 0, needs six points to make a curve. Straighter ones
            // may have just two.
            if (Vector3::Dot(first, last) < 0.5f) {
                EXPECT_GE(lane.points.size(), 6u) << "turn " << i;
            }
        } else {
            ASSERT_GE(lane.junction, 0) << "lane " << i;
            EXPECT_LT(Vector3::Distance(lane.points.back(), net.junctions[size_t(lane.junction)].centre), s.roadWidth + 2 * s.crossingLength)
                << "lane " << i << " waits at a junction it does not reach";
            // Group 0 runs along X and group 1 along Z. The absolute values put opposite
            // directions together: a lane heading (0, 0, -1) compares 0 > 1 and gets group 1.
            EXPECT_EQ(lane.signalGroup, std::fabs(first.x) > std::fabs(first.z) ? 0 : 1) << "lane " << i;
        }
    }
    EXPECT_TRUE(StronglyConnected(net));

    const std::vector<Rect> roads = RoadRects(city);
    for (const Building& b : city.buildings) {
        const Rect footprint{b.base.x - b.size.x / 2, b.base.z - b.size.z / 2, b.base.x + b.size.x / 2, b.base.z + b.size.z / 2};
        for (const Rect& road : roads) ASSERT_FALSE(footprint.Overlaps(road)) << "building at " << b.base.x << ", " << b.base.z;
        const Bounds& area = city.blocks[size_t(b.block)].area;
        // The block less its pavement on each side: an area from 0 to 60 with a 4 m pavement
        // leaves 4 to 56 for buildings.
        const Rect inside{area.Min().x + s.pavementWidth, area.Min().z + s.pavementWidth, area.Max().x - s.pavementWidth,
                          area.Max().z - s.pavementWidth};
        EXPECT_TRUE(footprint.x0 >= inside.x0 - 0.01f && footprint.x1 <= inside.x1 + 0.01f && footprint.z0 >= inside.z0 - 0.01f &&
                    footprint.z1 <= inside.z1 + 0.01f)
            << "building on the pavement at " << b.base.x << ", " << b.base.z;
        EXPECT_GE(b.size.y, s.minBuildingHeight - 0.01f);
        EXPECT_LE(b.size.y, s.maxBuildingHeight + 0.01f);
    }
    for (const StreetLamp& lamp : city.lamps)
        for (const Rect& road : roads) ASSERT_FALSE(road.Contains(lamp.base)) << "lamp on the road";
    for (const Tree& tree : city.trees)
        for (const Rect& road : roads) ASSERT_FALSE(road.Contains(tree.base)) << "tree on the road";
    // Bins and hydrants on the pavement, clear of the lamps and trees beside them.
    for (const StreetProp& prop : city.furniture) {
        for (const Rect& road : roads) ASSERT_FALSE(road.Contains(prop.base)) << "bin or hydrant on the road";
        for (const StreetLamp& lamp : city.lamps) ASSERT_GT(Vector3::Distance(lamp.base, prop.base), 1.0f) << "against a lamp";
        for (const Tree& tree : city.trees) ASSERT_GT(Vector3::Distance(tree.base, prop.base), 1.0f) << "against a tree";
    }

    ASSERT_FALSE(city.spawnPoints.empty());
    for (const SpawnPoint& sp : city.spawnPoints) {
        ASSERT_GE(sp.lane, 0);
        const Lane& lane = net.lanes[size_t(sp.lane)];
        EXPECT_FALSE(lane.connector);
        // Measured against the straight line from the lane's first point to its last, so lanes
        // with spawn points are taken to be straight.
        EXPECT_LT(DistanceToSegment(sp.position, lane.points.front(), lane.points.back()), 0.05f);
        // 0.999 allows about 2.6 degrees off the lane's direction; facing the wrong way gives
        // about -1.
        EXPECT_GT(Vector3::Dot(sp.forward, (lane.points.back() - lane.points.front()).Normalized()), 0.999f);
    }
}

} // namespace CityTest
