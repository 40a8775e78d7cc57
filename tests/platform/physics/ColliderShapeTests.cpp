// Each primitive shape, with its centre offset and the object's scale, comes to rest on a floor at
// the height its dimensions say.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace Platform;
using namespace PhysicsTest;

// A case pairs a callback that attaches the colliders with a scale and the rest height that
// follows from them. The test below drops the object from just above that height and measures
// where it stands three seconds later.
struct ShapeCase {
    const char* name;
    std::function<void(GameObject&)> add;
    Vector3 scale;
    float restHeight; // of the object's origin above the floor
};

class ShapeRest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeRest, SettlesAtItsHeight) {
    const ShapeCase c = GetParam();
    World w;
    GameObject* thing = nullptr;
    w.Load([&](Scene& s) {
        BuildGround(s);
        thing = &s.CreateObject("Thing");
        // Starting 0.3 m too high makes the object fall and land, so the final height comes from
        // contact and not from where it was placed.
        thing->GetTransform().SetPosition({0, c.restHeight + 0.3f, 0});
        thing->GetTransform().SetLocalScale(c.scale);
        c.add(*thing);
        thing->AddComponent<RigidBody>().SetAngularDrag(5.0f); // settles without rolling away
    });
    w.Seconds(3.0f);
    EXPECT_NEAR(thing->GetTransform().Position().y, c.restHeight, 0.02f);
    // The height alone would also hold for a shape that slid or rolled off sideways on the flat
    // ground.
    EXPECT_LT(std::fabs(thing->GetTransform().Position().x), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeRest,
    ::testing::Values(
        ShapeCase{"Box", [](GameObject& g) { g.AddComponent<BoxCollider>(Vector3(1, 0.4f, 1)); }, Vector3::One(), 0.2f},
        ShapeCase{"ScaledBox", [](GameObject& g) { g.AddComponent<BoxCollider>(Vector3(1, 0.4f, 1)); }, {1, 2, 1}, 0.4f},
        ShapeCase{"OffsetBox",
                  [](GameObject& g) { g.AddComponent<BoxCollider>(Vector3(1, 0.4f, 1)).SetCenter({0, -0.5f, 0}); },
                  Vector3::One(), 0.7f},
        ShapeCase{"Sphere", [](GameObject& g) { g.AddComponent<SphereCollider>(0.3f); }, Vector3::One(), 0.3f},
        ShapeCase{"ScaledSphere", [](GameObject& g) { g.AddComponent<SphereCollider>(0.3f); }, {1, 2, 1}, 0.6f},
        ShapeCase{"UprightCapsule",
                  [](GameObject& g) {
                      // The height includes the round caps, so the origin rests at 1.5 / 2 = 0.75.
                      auto& c = g.AddComponent<CapsuleCollider>();
                      c.SetRadius(0.25f);
                      c.SetHeight(1.5f);
                  },
                  Vector3::One(), 0.75f},
        ShapeCase{"LyingCapsule",
                  [](GameObject& g) {
                      // Direction 0 lays the capsule along X, so only the radius decides the rest
                      // height and the length can stay at its default.
                      auto& c = g.AddComponent<CapsuleCollider>();
                      c.SetRadius(0.25f);
                      c.SetDirection(0);
                  },
                  Vector3::One(), 0.25f},
        ShapeCase{"Compound",
                  [](GameObject& g) {
                      // The leg has no body of its own and rests as part of the parent's: its
                      // centre is 0.4 below the origin and its half height 0.1, giving 0.5. The
                      // upper box alone would give 0.1.
                      g.AddComponent<BoxCollider>(Vector3(1, 0.2f, 1));
                      GameObject& leg = g.GetScene().CreateObject("Leg", g);
                      leg.GetTransform().SetLocalPosition({0, -0.4f, 0});
                      leg.AddComponent<BoxCollider>(Vector3(1, 0.2f, 1));
                  },
                  Vector3::One(), 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCollider, BadMeshesAreRefusedAndOnABodyIgnored) {
    TestSupport::LogCapture log;
    World w;
    GameObject* crate = nullptr;
    w.Load([&](Scene& s) {
        auto broken = std::make_shared<TriangleMesh>();
        broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        // With three vertices the valid indices are 0 to 2, so 7 points past the end.
        broken->indices = {0, 1, 7};
        s.CreateObject("Broken").AddComponent<MeshCollider>(broken);
        crate = &s.CreateObject("Crate");
        crate->AddComponent<RigidBody>();
        crate->AddComponent<MeshCollider>(GridMesh(2.0f, 1));
    });
    w.Steps(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "index out of range";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "mesh on a body";
    RaycastHit hit;
    // The ray passes through the area of both the triangle and the 2 m grid, so a collider made
    // from either mesh would be hit.
    EXPECT_FALSE(w.physics->Raycast({0.2f, 5, 0.2f}, Vector3::Down(), hit, 10.0f));
}

} // namespace
