// The city as data: seeded, valid for any settings, lanes that never end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "CityChecks.h"
#include "platform/city/CityLayout.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Defaults in everything but the seed, so two such cities can differ through the seed alone.
CitySettings Seeded(std::uint64_t seed) {
    CitySettings s;
    s.seed = seed;
    return s;
}

TEST(CityLayout, DefaultCityIsValid) {
    const CityLayout city = GenerateCityLayout(CitySettings{});
    CityTest::ExpectValidCity(city);
    EXPECT_GT(city.buildings.size(), 100u);
    EXPECT_GT(city.trees.size(), 50u);
    EXPECT_GT(city.lamps.size(), 100u);
    EXPECT_GT(city.furniture.size(), 40u);
    EXPECT_LT(city.furniture.size(), city.lamps.size() / 2) << "a modest number";
    int hydrants = 0;
    // The comparison adds 1 for a hydrant and 0 for anything else. Together the two bounds below
    // ask for at least six of each kind: of 50 pieces, 6 to 44 may be hydrants.
    for (const StreetProp& p : city.furniture) hydrants += p.kind == StreetPropKind::Hydrant;
    EXPECT_GT(hydrants, 5);
    EXPECT_LT(hydrants, int(city.furniture.size()) - 5) << "bins and hydrants both";
    EXPECT_EQ(int(city.spawnPoints.size()), CitySettings{}.spawnPointCount);
}

// Whole lists are compared in order, so the same seed must give the same items in the same
// sequence, not just the same set. Lanes are compared by points and links only.
TEST(CityLayout, SameSeedSameCityOtherSeedOtherBuildings) {
    const CityLayout a = GenerateCityLayout(Seeded(7));
    const CityLayout b = GenerateCityLayout(Seeded(7));
    EXPECT_EQ(a.buildings, b.buildings);
    EXPECT_EQ(a.lamps, b.lamps);
    EXPECT_EQ(a.trees, b.trees);
    EXPECT_EQ(a.furniture, b.furniture);
    EXPECT_EQ(a.ramps, b.ramps);
    EXPECT_EQ(a.spawnPoints, b.spawnPoints);
    // Must stop on a mismatch, since the loop indexes b's lanes by a's count.
    ASSERT_EQ(a.traffic.lanes.size(), b.traffic.lanes.size());
    for (size_t i = 0; i < a.traffic.lanes.size(); ++i) {
        EXPECT_EQ(a.traffic.lanes[i].points, b.traffic.lanes[i].points);
        EXPECT_EQ(a.traffic.lanes[i].next, b.traffic.lanes[i].next);
    }

    const CityLayout c = GenerateCityLayout(Seeded(8));
    EXPECT_NE(a.buildings, c.buildings);
    EXPECT_NE(a.trees, c.trees);
    // The street grid is the settings' business, not the seed's.
    EXPECT_EQ(a.traffic.lanes.size(), c.traffic.lanes.size());
}

TEST(CityLayout, LanesDriveOnTheRightAndTurnThroughJunctions) {
    const CityLayout city = GenerateCityLayout(CitySettings{});
    // A quarter of the road's width is the middle of its right half: 3 m from the centre line on a
    // 12 m road.
    const float offset = city.settings.roadWidth * 0.25f;
    int straight = 0, left = 0, right = 0;
    for (const Lane& lane : city.traffic.lanes) {
        const Vector3 d = (lane.points.back() - lane.points.front()).Normalized();
        if (!lane.connector) {
            // The centre line is on the driver's left: a street along X has it at streetZ.
            const Vector3 rightHand(d.z, 0, -d.x);
            const Vector3 p = lane.points.front();
            float nearest = Math::Infinity;
            // A lane does not say which street it belongs to, so streets both ways are tried and
            // the best fit kept. Heading along +X, rightHand is (0, 0, -1), so the lane should
            // start at streetZ less the offset, which brings the difference to 0.
            for (float z : city.streetZ) nearest = std::min(nearest, std::fabs(p.z - z - rightHand.z * offset));
            for (float x : city.streetX) nearest = std::min(nearest, std::fabs(p.x - x - rightHand.x * offset));
            EXPECT_LT(nearest, 0.01f);
            continue;
        }
        const Vector3 in = (lane.points[1] - lane.points[0]).Normalized();
        const Vector3 out = (lane.points.back() - lane.points[lane.points.size() - 2]).Normalized();
        // From in = (1, 0, 0) to out = (0, 0, -1) this is +1, a right turn. A U-turn would have a
        // cross of 0 and a dot of -1, and so count as none of the three.
        const float turn = Vector3::Cross(in, out).y;  // > 0: clockwise seen from above, a right turn
        if (Vector3::Dot(in, out) > 0.99f) ++straight;
        else if (turn > 0.5f) ++right;
        else if (turn < -0.5f) ++left;
    }
    // Every arm that comes in can leave by every other arm: as many left turns as right ones.
    EXPECT_GT(straight, 0);
    EXPECT_GT(right, 0);
    // Pairs up at any junction of streets at right angles: a crossroads has four turns each way, a
    // T two, a corner one. As right is above 0, equality also proves there are left turns.
    EXPECT_EQ(left, right);
}

// One odd request: change edits default settings, warns says whether generating must log a
// warning, and check looks at what is particular to the case once the common rules have run.
struct EdgeCase {
    const char* name;
    std::function<void(CitySettings&)> change;
    bool warns;
    std::function<void(const CityLayout&)> check;
};

// gtest finds this by argument type, so it must stay in EdgeCase's namespace; a failure then shows
// the case's name instead of raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class CityEdgeSettings : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CityEdgeSettings, AreClampedAndStillGiveAValidCity) {
    const EdgeCase& c = GetParam();
    CitySettings settings;
    c.change(settings);
    // Has to exist before the city is generated, or the warnings would be logged with nothing to
    // count them.
    TestSupport::LogCapture log;
    const CityLayout city = GenerateCityLayout(settings);
    // Compared both ways: a bad value must warn, and a legal one, such as no trees at all, must
    // not.
    EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    CityTest::ExpectValidCity(city);
    c.check(city);
}

// The last argument turns each case's name into part of its test name, so names must be unique and
// hold only characters gtest accepts, with no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CityEdgeSettings,
    ::testing::Values(
        EdgeCase{"OneByOneBlocks", [](CitySettings& s) { s.blocksX = s.blocksZ = 1; }, true,
                 [](const CityLayout& c) { EXPECT_EQ(c.blocks.size(), 4u); }},
        EdgeCase{"TinyBlockSize", [](CitySettings& s) { s.blockSize = 5.0f; }, true,
                 [](const CityLayout& c) {
                     // Besides the lower limit on size, a block raised from 5 must still leave
                     // room for buildings inside its pavements.
                     EXPECT_GE(c.settings.blockSize, 24.0f);
                     EXPECT_FALSE(c.buildings.empty());
                 }},
        EdgeCase{"ZeroTrees", [](CitySettings& s) { s.treeDensity = 0.0f; }, false,
                 [](const CityLayout& c) { EXPECT_TRUE(c.trees.empty()); }},
        EdgeCase{"NegativeTrees", [](CitySettings& s) { s.treeDensity = -3.0f; }, true,
                 [](const CityLayout& c) { EXPECT_TRUE(c.trees.empty()); }},
        EdgeCase{"RoadWidthNotANumber", [](CitySettings& s) { s.roadWidth = std::numeric_limits<float>::quiet_NaN(); }, true,
                 [](const CityLayout& c) { EXPECT_EQ(c.settings.roadWidth, CitySettings{}.roadWidth); }},
        EdgeCase{"ParkAndPlazaOnOneBlock", [](CitySettings& s) { s.parkBlockX = s.plazaBlockX = s.parkBlockZ = s.plazaBlockZ = 9; },
                 true, [](const CityLayout&) {}},
        EdgeCase{"HeightsUpsideDown", [](CitySettings& s) {
                     // With the minimum above the maximum, the upper limit has to end at 50, and
                     // ExpectValidCity then holds each building to the corrected range.
                     s.minBuildingHeight = 50.0f;
                     s.maxBuildingHeight = 10.0f;
                 },
                 true, [](const CityLayout& c) { EXPECT_EQ(c.settings.maxBuildingHeight, 50.0f); }},
        EdgeCase{"LongBlocksFewLamps", [](CitySettings& s) {
                     s.blocksX = 3;
                     s.blocksZ = 2;
                     s.blockSize = 120.0f;
                     // Over eight times the 120 m block, so no street side is as long as the
                     // spacing; lamps must appear all the same.
                     s.lampSpacing = 1000.0f;
                 },
                 true, [](const CityLayout& c) { EXPECT_FALSE(c.lamps.empty()); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
