// Knockable props in the built city: a car-sized body driven into a lamp, a small tree, a bin or a
// hydrant knocks it over and carries on; a slow nudge does not; the fallen prop draws itself while
// the standing ones stay in their block's merged mesh.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/city/CityBuilder.h"
#include "platform/city/CityLayout.h"
#include "platform/city/KnockableProp.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace Platform;

struct BuiltCity {
    PhysicsTest::World w;
    CityLayout city = GenerateCityLayout(CitySettings{});
    CityBuildStats stats;

    BuiltCity() {
        w.Load([&](Scene& scene) { BuildCity(scene, city, &stats); });
        w.Seconds(0.5f);
    }
    // The first knockable prop with this name standing at least `clear` m from any other.
    KnockableProp* Find(const std::string& name) {
        std::vector<KnockableProp*> all;
        w.Rt().Find("City")->GetComponentsInChildren(all);
        for (KnockableProp* p : all) {
            if (p->Name() != name) continue;
            bool alone = true;
            for (const KnockableProp* q : all)
                alone = alone && (q == p || Vector3::Distance(q->builtPosition, p->builtPosition) > 6.0f);
            if (alone) return p;
        }
        return nullptr;
    }
    // A 1300 kg car-sized box driven at the prop from its road side, starting a few metres off (a
    // hand's width for a slow push).
    RigidBody& DriveInto(const KnockableProp& prop, float speed) {
        const Vector3 towards = prop.builtRotation * Vector3::Forward(); // props face the road
        const float off = 2.1f + 0.4f + (speed > 2.0f ? 3.0f : 0.1f);
        Vector3 start = prop.builtPosition + Vector3(towards.x, 0, towards.z).Normalized() * off;
        start.y = 0.9f; // clear of the kerb
        GameObject& car = w.Rt().CreateObject("Car");
        car.GetTransform().SetPositionAndRotation(start, Quaternion::LookRotation(-towards));
        auto& body = car.AddComponent<RigidBody>();
        body.SetMass(1300.0f);
        body.SetUseGravity(false); // floats: only the prop slows it
        car.AddComponent<BoxCollider>(Vector3(1.8f, 1.3f, 4.2f));
        w.Steps(1);
        body.SetVelocity(-Vector3(towards.x, 0, towards.z).Normalized() * speed);
        return body;
    }
};

TEST(CityProps, StandingPropsAreBodiesDrawnInTheMergedMeshes) {
    BuiltCity c;
    const size_t smallTrees = size_t(std::count_if(c.city.trees.begin(), c.city.trees.end(),
                                                   [&](const Tree& t) { return t.height <= c.city.settings.smallTreeHeight; }));
    EXPECT_EQ(size_t(c.stats.knockables), c.city.lamps.size() + smallTrees + c.city.furniture.size());
    std::vector<KnockableProp*> all;
    c.w.Rt().Find("City")->GetComponentsInChildren(all);
    ASSERT_EQ(all.size(), size_t(c.stats.knockables));
    int asleep = 0;
    for (const KnockableProp* p : all) {
        EXPECT_EQ(p->GetComponent<MeshRenderer>(), nullptr) << "drawn by its block until it falls";
        EXPECT_GE(p->partCount, 1);
        EXPECT_TRUE(p->Armed()) << "with no focus, every prop";
        asleep += p->GetComponent<RigidBody>()->IsSleeping();
    }
    EXPECT_EQ(asleep, int(all.size())) << "nothing to simulate until something touches one";
    std::printf("[ props ] %d knockable of %zu lamps, %zu trees, %zu bins and hydrants; %d meshes\n", c.stats.knockables,
                c.city.lamps.size(), c.city.trees.size(), c.city.furniture.size(), c.stats.meshes);
}

// With a focus, only the props round it are bodies; the rest stand as static colliders, still solid.
TEST(CityProps, WithAFocusOnlyThePropsRoundItAreArmed) {
    BuiltCity c;
    auto* manager = c.w.Rt().Find("City")->GetComponent<KnockableProps>();
    ASSERT_NE(manager, nullptr);
    GameObject& focus = c.w.Rt().CreateObject("Focus");
    manager->SetFocus(&focus);
    const Vector3 spots[] = {c.city.spawnPoints.front().position, c.city.spawnPoints.back().position};
    for (const Vector3 spot : spots) {
        focus.GetTransform().SetPosition(spot);
        c.w.Seconds(0.5f);
        int near = 0;
        for (const Ref<KnockableProp>& ref : manager->props) {
            const KnockableProp& p = *ref.Get();
            const Vector3 d = p.builtPosition - spot;
            const float flat = Vector3(d.x, 0, d.z).Magnitude();
            if (flat < manager->armRadius) {
                ++near;
                EXPECT_TRUE(p.Armed());
                EXPECT_TRUE(p.GetComponent<RigidBody>()->IsSleeping());
            } else if (flat > manager->armRadius + 10.0f) {
                EXPECT_FALSE(p.Armed());
                EXPECT_FALSE(p.GetComponent<RigidBody>()->IsActiveAndEnabled());
            }
        }
        EXPECT_GT(near, 10);
        EXPECT_LT(manager->ArmedCount(), c.stats.knockables / 3);
    }
    // An unarmed lamp far off is as solid as ever.
    for (const Ref<KnockableProp>& ref : manager->props) {
        const KnockableProp& p = *ref.Get();
        if (p.Armed() || p.Name() != "Lamp") continue;
        RaycastHit hit;
        ASSERT_TRUE(c.w.physics->Raycast(p.builtPosition + Vector3(0, 8, 0), Vector3::Down(), hit, 10.0f));
        EXPECT_GT(hit.point.y, p.builtPosition.y + 4.0f);
        EXPECT_EQ(hit.rigidBody, nullptr);
        break;
    }
}

// Hit at 60 km/h, each kind falls and the car keeps most of its speed; at 3 km/h (bins aside, which
// go at a nudge) the prop stands and stops the car.
TEST(CityProps, AHardHitKnocksAPropOverASlowOneDoesNot) {
    struct Case {
        const char* name;
        float speed; // m/s
        bool falls;
    };
    const Case cases[] = {{"Lamp", 16.7f, true}, {"Tree", 16.7f, true}, {"Hydrant", 16.7f, true}, {"Bin", 16.7f, true},
                          {"Sign", 16.7f, true}, {"Lamp", 0.8f, false}, {"Tree", 0.8f, false}, {"Hydrant", 0.8f, false},
                          {"Sign", 0.8f, false}};
    for (const Case& k : cases) {
        BuiltCity c;
        KnockableProp* prop = c.Find(k.name);
        ASSERT_NE(prop, nullptr) << k.name;
        const Ref<KnockableProp> ref = prop;
        RigidBody& car = c.DriveInto(*prop, k.speed);
        float slowest = k.speed; // until just after the hit (a building waits behind the prop)
        for (int step = 0, after = -1; step < 50 && after < 3; ++step) {
            c.w.Steps(1);
            slowest = std::min(slowest, car.Velocity().Magnitude());
            if (after >= 0 || prop->Knocked()) ++after;
        }
        ASSERT_FALSE(ref.IsNull());
        const std::string what = std::string(k.name) + " at " + std::to_string(k.speed);
        EXPECT_EQ(prop->Knocked(), k.falls) << what;
        EXPECT_EQ(prop->GetComponent<FixedJoint>() == nullptr, k.falls) << what;
        if (k.falls) {
            EXPECT_GT(slowest, 0.6f * k.speed) << what << ": not a dead stop";
            c.w.Seconds(2.0f);
            const float tilt = Vector3::Angle(prop->GetTransform().Up(), Vector3::Up());
            const float moved = Vector3::Distance(prop->GetTransform().Position(), prop->builtPosition);
            EXPECT_TRUE(tilt > 30.0f || moved > 2.0f) << what << ": over or away";
        } else {
            EXPECT_LT(slowest, 0.2f) << what << ": stopped by it";
            EXPECT_LT(Vector3::Distance(prop->GetTransform().Position(), prop->builtPosition), 0.01f) << what;
        }
    }
}

// A prop knocked over the sea wall leaves the world once under the water; one on the ground stays.
TEST(CityProps, AFallenPropThatSinksIsTakenOutAndOneOnTheGroundStays) {
    BuiltCity c;
    KnockableProp* lamp = c.Find("Lamp");
    KnockableProp* bin = c.Find("Bin");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(bin, nullptr);
    c.DriveInto(*lamp, 16.7f);
    c.DriveInto(*bin, 16.7f);
    c.w.Seconds(0.5f);
    ASSERT_TRUE(lamp->Knocked() && bin->Knocked());
    // Thrown out over the water east of the city.
    auto* body = lamp->GetComponent<RigidBody>();
    body->SetPositionAndRotation({c.city.bounds.Max().x + 30.0f, 2.0f, 0.0f}, body->Rotation());
    c.w.Seconds(3.0f);
    EXPECT_FALSE(lamp->GetGameObject().ActiveSelf()) << "y " << lamp->GetTransform().Position().y;
    EXPECT_TRUE(bin->GetGameObject().ActiveSelf());
    EXPECT_GT(bin->GetTransform().Position().y, -0.5f);
}

// Fallen, it draws its own copy and its triangles leave the merged mesh; the rest of the mesh stays.
TEST(CityProps, AFallenPropDrawsItselfAndLeavesTheMergedMesh) {
    BuiltCity c;
    KnockableProp* lamp = c.Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(lamp->partCount, 2) << "pole and head";
    auto drawn = [](const KnockableProp::Part& part) {
        const auto& idx = part.merged.Get()->GetMesh()->Indices();
        int triangles = 0;
        for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; i += 3)
            triangles += idx[i] != idx[i + 1] || idx[i] != idx[i + 2];
        return triangles;
    };
    const int pole = drawn(lamp->parts[0]);
    EXPECT_GT(pole, 0);
    const size_t total = lamp->parts[0].merged.Get()->GetMesh()->Indices().size();
    c.DriveInto(*lamp, 16.7f);
    c.w.Seconds(1.0f);
    ASSERT_TRUE(lamp->Knocked());
    EXPECT_EQ(drawn(lamp->parts[0]), 0);
    EXPECT_EQ(drawn(lamp->parts[1]), 0);
    EXPECT_EQ(lamp->parts[0].merged.Get()->GetMesh()->Indices().size(), total);
    std::vector<MeshRenderer*> own;
    lamp->GetGameObject().GetComponentsInChildren(own);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(int(own[0]->GetMesh()->TriangleCount()), pole);
    // Its own copy sits where the merged one was, moved with the body.
    const Bounds shown = own[0]->WorldBounds();
    EXPECT_LT(Vector3::Distance(shown.center, lamp->GetTransform().TransformPoint(own[0]->GetMesh()->GetBounds().center)), 0.01f);
}

} // namespace
