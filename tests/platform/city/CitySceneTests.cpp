// The built city in a physics world: lanes on road surfaces, solid obstacles, ground that holds what
// is thrown at it, spawn points, the death zones over the water, and what a chase camera has to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/city/CityBuilder.h"
#include "platform/city/CityLayout.h"
#include "platform/city/StuntSpots.h"
#include "platform/core/Screen.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/StripRenderer.h"

namespace {

using namespace Platform;

// Sits on a falling crate and keeps the tags of the triggers it enters, in the order it meets
// them. An empty list therefore means that no trigger was touched, and the first entry names the
// zone that caught the crate.
class ZoneRecorder : public Component {
public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.GetGameObject().Tag()); }
};

// Holds one physics world and the layout it was built from, so a test can compare what the rays
// hit with what the layout says. Nothing is in the world until the test calls Build, and settings
// have to be changed before that call.
class CityScene : public ::testing::Test {
protected:
    PhysicsTest::World w;
    CityLayout city;
    GameObject* root = nullptr;
    CityBuildStats stats;

    // The layout is kept in the member before the scene is built from it, since the tests go on
    // reading its lanes, blocks and ramps afterwards. The counts in stats are filled by the same
    // build.
    void Build(const CitySettings& settings = {}) {
        city = GenerateCityLayout(settings);
        w.Load([&](Scene& scene) { root = &BuildCity(scene, city, &stats); });
    }
    // What a ray straight down from `above` metres over the point hits first.
    bool Below(Vector3 p, RaycastHit& hit, float above = 2.0f) {
        // The ray ends 5 m under the point whatever the start height, as the length grows with it.
        // The start has to be over the surface looked for: tall things such as lamps need more
        // than the default 2 m, while a small value keeps out anything hanging above.
        return w.physics->Raycast(p + Vector3(0, above, 0), Vector3::Down(), hit, above + 5.0f);
    }
    std::string TagBelow(Vector3 p) {
        RaycastHit hit;
        // A miss gives a readable word in place of a tag, so a failed comparison prints it and the
        // unset collider is not touched.
        return Below(p, hit) ? hit.collider->GetGameObject().Tag() : "(nothing)";
    }
};

// Walks along the pieces of each lane and drops a ray at every sample, checking the tag and that
// the lane's own height agrees with the surface within a centimetre.
TEST_F(CityScene, EveryLaneRunsOnRoadSurface) {
    Build();
    int samples = 0;
    for (size_t i = 0; i < city.traffic.lanes.size(); ++i) {
        const auto& points = city.traffic.lanes[i].points;
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            // The division is cut to a whole number, so a 7 m piece gets 3 steps of about 2.3 m. A
            // piece under 2 m would get none and divide by zero below, hence the least of 1.
            const int steps = std::max(1, int(Vector3::Distance(points[k], points[k + 1]) / 2.0f));
            for (int t = 0; t <= steps; ++t) {
                const Vector3 p = Vector3::Lerp(points[k], points[k + 1], float(t) / float(steps));
                RaycastHit hit;
                ASSERT_TRUE(Below(p, hit)) << "lane " << i;
                ASSERT_EQ(hit.collider->GetGameObject().Tag(), "Road") << "lane " << i << " at " << p.x << ", " << p.z;
                ASSERT_NEAR(hit.point.y, p.y, 0.01f) << "lane " << i;
                ++samples;
            }
        }
    }
    // Keeps the test from passing on a layout with few or no lanes, where the loops would check
    // next to nothing.
    EXPECT_GT(samples, 1000);
}

// Uses a road tag other than the usual one, which shows that the builder takes it from the
// settings for plain road, plaza and ramps alike.
TEST_F(CityScene, GroundHeightsAndTags) {
    CitySettings settings;
    settings.roadTag = "Tarmac";
    Build(settings);
    const CityBlock& block = city.blocks[0];
    RaycastHit hit;
    // The pavement just inside the kerb: raised, and not road.
    ASSERT_TRUE(Below(block.area.Min() + Vector3(0.3f, 0, block.area.extents.z), hit));
    EXPECT_NEAR(hit.point.y, settings.kerbHeight, 0.01f);
    EXPECT_NE(hit.collider->GetGameObject().Tag(), "Tarmac");
    // The plaza is flush with the road and counts as road; so does every ramp, halfway up.
    EXPECT_EQ(TagBelow(city.blocks[size_t(city.plazaBlock)].area.center + Vector3(0.5f, 0, 0.5f)), "Tarmac");
    for (const Ramp& ramp : city.ramps) {
        ASSERT_TRUE(Below(ramp.position, hit, 6.0f));
        EXPECT_EQ(hit.collider->GetGameObject().Tag(), "Tarmac");
        // Half the height is right because the ramp's position is the middle of its slope: one 2 m
        // high is met at 1 m there.
        EXPECT_NEAR(hit.point.y, ramp.height * 0.5f, 0.05f);
    }
    // Buildings and lamp posts are solid to their tops.
    for (size_t i = 0; i < city.buildings.size(); i += 7) {
        const Building& b = city.buildings[i];
        // The point is on the roof, so the ray starts 2 m over it and a building lower than its
        // layout size shows as a lower hit.
        ASSERT_TRUE(Below(b.base + Vector3(0, b.size.y, 0), hit));
        EXPECT_NEAR(hit.point.y, b.base.y + b.size.y, 0.05f) << "building " << i;
    }
    for (size_t i = 0; i < city.lamps.size(); i += 11) {
        // Starting 8 m up matters: from the default 2 m the ray could not report a hit above the 4
        // m asked for below.
        ASSERT_TRUE(Below(city.lamps[i].base, hit, 8.0f));
        EXPECT_GT(hit.point.y, city.lamps[i].base.y + 4.0f) << "lamp " << i;
    }
}

// Cone-sized bodies thrown into a tumble end on the ground, not half under its sheet, which would
// then hold them under and let them fall: on the road, a pavement and the plaza, at a spread of
// landing attitudes.
TEST_F(CityScene, SmallBodiesThrownHardStayOnTheGround) {
    Build();
    const CityBlock& block = city.blocks[0];
    // The height of the surface is kept apart from the point, because the throw starts from it and
    // the depth is measured against it.
    const struct {
        const char* where;
        Vector3 at;
        float ground;
    } places[] = {
        {"road", {city.streetX[1], 0, 0.5f * (city.streetZ[0] + city.streetZ[1])}, 0.0f},
        {"pavement", block.area.Min() + Vector3(3.0f, 0, block.area.extents.z), city.settings.kerbHeight},
        {"plaza", city.blocks[size_t(city.plazaBlock)].area.center, 0.0f},
    };
    for (const auto& place : places) {
        // Eighteen attitudes from 0 to 340 degrees, with half the angle as roll, so the box lands
        // on faces, edges and corners. With three places that makes 54 throws.
        for (float tilt = 0.0f; tilt < 360.0f; tilt += 20.0f) {
            GameObject& cone = w.Rt().CreateObject("Thrown");
            // Coming down from its arc at 17 m/s, spinning, as a cone a bumper has flicked up; its
            // weight low in it.
            cone.GetTransform().SetPositionAndRotation(place.at + Vector3(0, place.ground + 1.5f, 0),
                                                       Quaternion::Euler(tilt, 0, 0.5f * tilt));
            auto& body = cone.AddComponent<RigidBody>();
            body.SetMass(4.0f);
            // The box is raised by half its height, which puts the object's origin at the foot of
            // the cone. The centre of mass, 0.2 m up, is then 0.16 m below the middle of the box.
            cone.AddComponent<BoxCollider>(Vector3(0.34f, 0.72f, 0.34f)).SetCenter({0, 0.36f, 0});
            body.SetCenterOfMass({0, 0.2f, 0});
            w.Steps(1);
            body.SetVelocity({12, -14, -10});
            body.SetAngularVelocity({30, 20, 0});
            float lowest = 1e9f;
            for (int i = 0; i < 40; ++i) {
                w.Steps(1);
                lowest = std::min(lowest, body.WorldCenterOfMass().y - place.ground);
            }
            // It may dig in for a step as it lands, but it ends on top.
            const float last = body.WorldCenterOfMass().y - place.ground;
            // At rest the centre of mass is 0.2 m up when the cone stands and 0.17 m when it lies
            // on a side, so an end value below zero means it is in the ground. A dip to -0.1 on
            // landing passes if it comes back up. The failure is not fatal, so the other attitudes
            // are still tried.
            if (lowest < -0.3f || last < 0.0f)
                ADD_FAILURE() << place.where << ", tilted " << tilt << ": went " << -lowest << " m under, ended at " << last;
            // The cone goes before the next is thrown at the same spot, so that one meets the city
            // and not its predecessor.
            w.Rt().Destroy(cone);
            w.Steps(1);
        }
    }
}

TEST_F(CityScene, SpawnPointObjectsSitOnTheirLanes) {
    Build();
    ASSERT_GE(city.spawnPoints.size(), 2u);
    for (size_t i = 0; i < city.spawnPoints.size(); ++i) {
        // The first object has no number and the next is SpawnPoint1, so the number is the index
        // in the layout's list.
        const std::string name = i == 0 ? "SpawnPoint" : "SpawnPoint" + std::to_string(i);
        GameObject* go = w.Rt().Find(name);
        ASSERT_NE(go, nullptr) << name;
        const SpawnPoint& sp = city.spawnPoints[i];
        const Lane& lane = city.traffic.lanes[size_t(sp.lane)];
        EXPECT_LT(Vector3::Distance(go->GetTransform().Position(), sp.position), 0.01f);
        // A dot product of 0.999 allows about 2.5 degrees between the object's facing and the line
        // from the lane's first point to its last.
        EXPECT_GT(Vector3::Dot(go->GetTransform().Forward(), (lane.points.back() - lane.points.front()).Normalized()), 0.999f)
            << name;
        EXPECT_EQ(TagBelow(go->GetTransform().Position()), "Road") << name;
        // A few metres past the junction it leaves, well before the next one.
        const float along = Vector3::Distance(lane.points.front(), sp.position);
        EXPECT_GT(along, 2.0f);
        EXPECT_LT(along, 15.0f);
    }
}

// One place to drop a crate and whether the sea should take it. A value past 1 or -1 just picks
// the side: the test puts the crate a fixed distance beyond that wall, so 2.0 does not mean twice
// the half-size.
struct Drop {
    // Also becomes the end of the test's name, so it has to be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    float x, z;  // in half-sizes of the city: 1.0 is the sea wall's outer face
    bool dies;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Drop.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Drop& drop, std::ostream* os) { *os << drop.name; }

// The parameter comes in through WithParamInterface because CityScene already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class CityDeathZones : public CityScene, public ::testing::WithParamInterface<Drop> {};

TEST_P(CityDeathZones, WhatFallsPastTheWallEntersATrigger) {
    CitySettings settings;
    settings.deathZoneTag = "Sea";
    settings.boulevardStraight = 0.0f; // the city's own edge (the boulevard's is below)
    Build(settings);
    const Drop& drop = GetParam();
    const Vector3 half = city.bounds.extents;
    const float beyond = 6.0f;
    // With a half-size of 200 m, 0.3 gives 60 m, inside the city, while 2.0 gives 206 m and -2.0
    // gives -206 m. The fixed 6 m keeps the crate, 4 m long, clear of the wall as it falls.
    auto place = [&](float f, float h) { return f > 1.0f ? h + beyond : f < -1.0f ? -h - beyond : f * h; };
    GameObject& box = w.Rt().CreateObject("Crate");
    box.SetTag("Player");
    box.GetTransform().SetPosition({place(drop.x, half.x), 3.0f, place(drop.z, half.z)});
    box.AddComponent<RigidBody>().SetMass(800.0f);
    box.AddComponent<BoxCollider>(Vector3(1.8f, 1.0f, 4.0f));
    auto* recorder = &box.AddComponent<ZoneRecorder>();
    w.Seconds(2.0f);
    if (drop.dies) {
        // Has to be fatal, since front() on an empty list is undefined.
        ASSERT_FALSE(recorder->entered.empty());
        EXPECT_EQ(recorder->entered.front(), "Sea");
        EXPECT_LT(box.GetTransform().Position().y, settings.waterLevel + 1.0f);
    } else {
        // The centre case is the counter-check: a zone that reached in over the city would pass
        // all the other drops and fail here.
        EXPECT_TRUE(recorder->entered.empty());
        EXPECT_GT(box.GetTransform().Position().y, 0.0f) << "rests on the city";
    }
}

// The corner is past the east and south walls at once, where a gap between two zones would let a
// crate through. The last argument names the cases, so a run lists North or Corner in place of a
// number.
INSTANTIATE_TEST_SUITE_P(Cases, CityDeathZones,
                         ::testing::Values(Drop{"North", 0.3f, 2.0f, true}, Drop{"South", -0.5f, -2.0f, true},
                                           Drop{"East", 2.0f, 0.1f, true}, Drop{"West", -2.0f, 0.7f, true},
                                           Drop{"Corner", 2.0f, -2.0f, true}, Drop{"Centre", 0.0f, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The boulevard: road all the way round and down the access road from the ring road, nothing standing
// on the long straight or in the access road, and what goes over its outer wall falls into the sea.
TEST_F(CityScene, TheBoulevardIsOneRoadFromTheRingRoadRoundTheLoop) {
    CitySettings settings;
    settings.deathZoneTag = "Sea";
    Build(settings);
    const Boulevard& b = city.boulevard;
    ASSERT_TRUE(b.Present());
    const auto& line = b.centreLine;
    for (size_t i = 0; i < line.size(); ++i) {
        // The remainder joins the last point back to the first, so the closing piece of the loop
        // is tested too.
        const Vector3 p = line[i], q = line[(i + 1) % line.size()];
        for (float t = 0.0f; t < 1.0f; t += 0.1f)
            for (float across : {-0.45f, 0.0f, 0.45f}) {
                // Swapping x and z with one sign changed turns the direction a quarter round on
                // the ground: (1, 0, 0) becomes (0, 0, 1). At 0.45 of the width, a 20 m road is
                // sampled 9 m either side of its line, a metre in from the edge.
                const Vector3 d = (q - p).Normalized(), at = p + (q - p) * t + Vector3(-d.z, 0, d.x) * (across * b.width);
                ASSERT_EQ(TagBelow(at), "Road") << "piece " << i << " at " << t;
            }
    }
    const Vector3 ring(b.access.center.x, 0.0f, city.streetZ.front());
    const Vector3 onBoulevard(b.access.center.x, 0.0f, b.straightStart.z);
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) ASSERT_EQ(TagBelow(Vector3::Lerp(ring, onBoulevard, t)), "Road") << t;
    RaycastHit hit;
    const Vector3 bonnet(0, 0.8f, 0);
    // A level ray at bonnet height finds a thin wall or post that could stand between two of the
    // downward samples.
    EXPECT_FALSE(w.physics->Raycast(ring + bonnet, Vector3::Back(), hit, ring.z - onBoulevard.z)) << "the access road is open";
    const float straight = Vector3::Distance(b.straightStart, b.straightEnd);
    EXPECT_GE(straight, 1000.0f);
    EXPECT_FALSE(w.physics->Raycast(b.straightStart + bonnet, Vector3::Right(), hit, straight)) << "the straight is clear";

    // Over the outer wall on the straight's far side from the city, and off the east bend.
    const float past = b.width * 0.5f + b.pavement + b.wall + 6.0f;
    // The far straight lies two radii from the near one and the bend reaches one radius past the
    // straight's end, halfway between them. With a radius of 50 m that is 100 m across and 50 m
    // out.
    for (const Vector3 drop : {Vector3(0.0f, 3.0f, b.straightStart.z - 2.0f * settings.boulevardRadius - past),
                               Vector3(b.straightEnd.x + settings.boulevardRadius + past, 3.0f, b.straightEnd.z - settings.boulevardRadius)}) {
        GameObject& box = w.Rt().CreateObject("Crate");
        box.GetTransform().SetPosition(drop);
        box.AddComponent<RigidBody>().SetMass(800.0f);
        box.AddComponent<BoxCollider>(Vector3(1.8f, 1.0f, 4.0f));
        auto* recorder = &box.AddComponent<ZoneRecorder>();
        w.Seconds(2.0f);
        ASSERT_FALSE(recorder->entered.empty()) << drop.x << ", " << drop.z;
        EXPECT_EQ(recorder->entered.front(), "Sea");
    }
}

// The stunt plaza: flush road surface from either straight to the drift pad, its ramps on the loop and
// clear of the pad, and the stunt spots on drivable ground.
TEST_F(CityScene, TheStuntPlazaIsDrivenIntoFromTheBoulevardAndItsSpotsAreOnTheGround) {
    Build();
    const StuntPlaza& plaza = city.stuntPlaza;
    ASSERT_TRUE(plaza.Present());
    RaycastHit hit;
    for (const float z : {city.boulevard.straightStart.z, city.boulevard.straightStart.z - 2.0f * city.settings.boulevardRadius}) {
        // Each approach starts 30 m along the road from the pad's centre, so the way in is
        // slanted, as a car turning off would take it.
        const Vector3 road(plaza.driftPadCentre.x + 30.0f, 0.8f, z);
        const Vector3 towards = (plaza.driftPadCentre - Vector3(road.x, 0, road.z)).Normalized();
        // The ray is as long as the straight-across distance, less than the slanted way: with the
        // pad 40 m off, it covers the first 40 of 50 m. The downward samples below go on to the
        // centre.
        EXPECT_FALSE(w.physics->Raycast(road, towards, hit, std::fabs(z - plaza.driftPadCentre.z))) << "no kerb or wall from z " << z;
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            const Vector3 p = Vector3::Lerp(Vector3(road.x, 0, road.z), plaza.driftPadCentre, t);
            ASSERT_TRUE(Below(p, hit));
            EXPECT_EQ(hit.collider->GetGameObject().Tag(), "Road");
            EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
        }
    }
    const StuntSpots spots = StuntSpotsOf(city, 20.0f);
    // The lips and landings are read below by the index of the plaza's ramp, so their order has to
    // follow that of the ramps.
    ASSERT_EQ(spots.rampLips.size(), 3u);
    for (size_t i = 0; i < plaza.ramps.size(); ++i) {
        const StuntRamp& r = plaza.ramps[i];
        // Asking for the whole ramp length beyond the pad's radius leaves room whichever way the
        // ramp is turned: a 10 m ramp by a 35 m pad must be over 45 m from its centre.
        EXPECT_GT(Vector3::Distance(r.ramp.position, plaza.driftPadCentre), plaza.driftPadRadius + r.ramp.length) << "ramp " << i;
        float nearest = 1e9f;
        for (const Vector3& p : plaza.loop) nearest = std::min(nearest, Vector3::Distance(p, r.ramp.position));
        EXPECT_LT(nearest, plaza.loopWidth) << "ramp " << i << " is on the loop";
        EXPECT_EQ(TagBelow(spots.rampLandings[i]), "Road");
        // A ray right on the lip could slip past the edge and hit the ground below. On a ramp 2 m
        // high and 8 m long, 0.2 m back costs 0.05 m of height, well within the tolerance.
        const Vector3 back = Quaternion::Euler(0, r.ramp.yaw, 0) * Vector3::Back() * 0.2f; // just short of the edge
        ASSERT_TRUE(Below(spots.rampLips[i] + back, hit, 0.5f));
        EXPECT_NEAR(hit.point.y, r.ramp.height, 0.15f) << "the lip is the ramp's top";
    }
    EXPECT_GT(plaza.driftPadRadius, 30.0f) << "room for a long drift";
    EXPECT_GT(spots.loop.size(), 15u);
    EXPECT_GT(spots.boulevard.size(), 100u);
    for (const auto* list : {&spots.loop, &spots.boulevard})
        for (size_t i = 0; i < list->size(); ++i) {
            ASSERT_EQ(TagBelow((*list)[i]), "Road") << i;
            // Both lists are closed rounds, so the gap from the last spot to the first has to keep
            // the same limits as the others.
            const float gap = Vector3::Distance((*list)[i], (*list)[(i + 1) % list->size()]);
            EXPECT_GT(gap, 10.0f);
            EXPECT_LT(gap, 30.5f);
        }
}

TEST(CityLayout, NoBoulevardLeavesTheSouthWallWhole) {
    CitySettings settings;
    settings.boulevardStraight = 0.0f;
    const CityLayout none = GenerateCityLayout(settings);
    EXPECT_FALSE(none.boulevard.Present());
    EXPECT_EQ(none.seaWalls.size(), 4u);
    EXPECT_EQ(none.deathZones.size(), 4u);
    const CityLayout with = GenerateCityLayout(CitySettings{});
    EXPECT_EQ(with.seaWalls.size(), 5u) << "the south wall in two, round the access road";
    // Compared exactly, with no tolerance: turning the boulevard on or off must leave the street
    // coordinates as they were.
    EXPECT_EQ(with.streetX, none.streetX) << "the streets do not move";
    EXPECT_EQ(with.streetZ, none.streetZ);
}

// Spoils a good layout in two ways, a block too few and a plaza index past the end of the list.
// The builder must report either one once and still leave a whole city.
TEST(CityBuild, AnInconsistentLayoutIsRebuiltFromItsSettings) {
    CityLayout missingBlock = GenerateCityLayout(CitySettings{});
    missingBlock.blocks.pop_back();
    CityLayout badPlaza = GenerateCityLayout(CitySettings{});
    badPlaza.plazaBlock = 999;
    for (const CityLayout* layout : {&missingBlock, &badPlaza}) {
        // A new world for each layout, so the spawn point found below cannot be left over from the
        // one before.
        PhysicsTest::World w;
        TestSupport::LogCapture log;
        CityBuildStats stats;
        w.Load([&](Scene& scene) { BuildCity(scene, *layout, &stats); });
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(w.Rt().Find("SpawnPoint"), nullptr);
        EXPECT_GT(stats.meshes, 10);
    }
}

TEST_F(CityScene, AChaseViewDrawsInAFewDozenCalls) {
    Screen::SetSize(1280, 720);
    Build();
    EXPECT_LE(stats.meshes, 150) << "even with nothing culled";
    EXPECT_LT(stats.triangles, 150000);
    const SpawnPoint& sp = city.spawnPoints.front();
    GameObject& cam = w.Rt().CreateObject("Camera");
    auto& camera = cam.AddComponent<Camera>();
    camera.farClipPlane = 500.0f;
    cam.GetTransform().SetPosition(sp.position - sp.forward * 6.0f + Vector3(0, 2.5f, 0));
    cam.GetTransform().LookAt(sp.position + sp.forward * 10.0f);
    // Taken after the far plane and the camera's place are set, as it depends on both. The queue
    // gets this one matrix for the view and for the frustum it culls with.
    const Matrix4x4 vp = camera.ViewProjectionMatrix();
    RenderQueue queue;
    queue.Build({vp, cam.GetTransform().Position(), Frustum(vp)}, MeshRenderer::Enabled(w.Rt()), ParticleSystem::Enabled(w.Rt()),
                StripRenderer::Enabled(w.Rt()), &w.Rt());
    // The lower limit keeps an empty view, such as a camera facing away from the city, from
    // passing as a cheap one.
    EXPECT_GT(queue.Opaque().size(), 10u);
    EXPECT_LE(queue.Opaque().size() + queue.Blended().size(), 150u);
    EXPECT_GT(queue.CulledCount(), 0) << "chunks behind the camera are skipped";
}

} // namespace
