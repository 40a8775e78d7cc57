// The service: one world per scene across loads, the persistent scene's own world, late installs.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace Platform;
using namespace PhysicsTest;

// Builds one body with nothing beneath it, so any drop below y = 10 shows that its scene is being
// simulated. It is the first object created, which is why the tests find it at index 0.
void Crate(Scene& s) {
    GameObject& go = s.CreateObject("Crate");
    go.GetTransform().SetPosition({0, 10, 0});
    go.AddComponent<RigidBody>();
    go.AddComponent<BoxCollider>();
}

TEST(PhysicsSystem, OneWorldPerSceneCreatedOnLoadAndDroppedOnUnload) {
    World w;
    EXPECT_EQ(w.Rt().GetService<PhysicsSystem>(), w.physics.get());
    EXPECT_EQ(w.physics->WorldCount(), 1u) << "the persistent scene's";
    Scene& first = w.Load(Crate);
    PhysicsWorld* world = w.physics->FindWorld(first);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->BodyCount(), 1u);
    // The persistent scene's world plus the one for the loaded scene.
    EXPECT_EQ(w.physics->WorldCount(), 2u);

    // Something kept across loads simulates in the persistent scene's world.
    GameObject& keeper = w.Rt().PersistentScene().CreateObject("Keeper");
    // Without gravity its motion is purely sideways: ten steps at 1 m/s make 0.2 m, above the 0.15
    // checked at the end.
    keeper.AddComponent<RigidBody>().SetUseGravity(false);
    keeper.GetComponent<RigidBody>()->SetVelocity({1, 0, 0});

    w.Rt().RegisterScene("Second", Crate);
    w.Rt().LoadScene("Second");
    w.Steps(10);
    Scene& second = *w.Rt().ActiveScene();
    // Still two: the second scene's world was added and the first one's removed.
    EXPECT_EQ(w.physics->WorldCount(), 2u);
    ASSERT_NE(w.physics->FindWorld(second), nullptr);
    EXPECT_EQ(w.physics->FindWorld(second)->BodyCount(), 1u);
    EXPECT_LT(second.ObjectAt(0).GetTransform().Position().y, 10.0f) << "falls in its new world";
    EXPECT_GT(keeper.GetTransform().Position().x, 0.15f);
}

TEST(PhysicsSystem, ObjectsKeptAcrossALoadCarryOnSimulating) {
    World w;
    Scene& first = w.Load(Crate);
    GameObject& crate = first.ObjectAt(0);
    // The second scene is empty, so the crate is the only body that can turn up in any world after
    // the load.
    w.Rt().DontDestroyOnLoad(crate);
    w.Rt().RegisterScene("Second", [](Scene&) {});
    w.Rt().LoadScene("Second");
    w.Steps(2);
    // Read after the load has gone through, so the fall measured next happens entirely in the
    // persistent scene's world.
    const float before = crate.GetTransform().Position().y;
    w.Steps(10);
    EXPECT_LT(crate.GetTransform().Position().y, before - 0.05f);
    EXPECT_EQ(w.physics->FindWorld(w.Rt().PersistentScene())->BodyCount(), 1u);
}

TEST(PhysicsSystem, InstalledLateAdoptsWhatIsAlreadyAlive) {
    // The bare runtime is used because World installs the physics service as soon as it is
    // constructed, which is too early here.
    TestSupport::TestRuntime t;
    Scene& scene = t.Load(Crate);
    GameObject& crate = scene.ObjectAt(0);
    auto physics = PhysicsSystem::Install(t.runtime);
    t.Frames(10, Step);
    EXPECT_LT(crate.GetTransform().Position().y, 10.0f);
    physics.reset(); // components outlive the system and simply stop simulating
    // Taken after the service is gone. An exact match five frames later means that nothing moved
    // the crate any more, not even by gravity.
    const Vector3 held = crate.GetTransform().Position();
    t.Frames(5, Step);
    EXPECT_TRUE(crate.GetTransform().Position() == held);
    EXPECT_EQ(crate.GetComponent<RigidBody>()->Mass(), 1.0f);
}

TEST(PhysicsSystem, WithoutTheServiceComponentsKeepTheirValues) {
    TestSupport::TestRuntime t;
    RigidBody* body = nullptr;
    t.Load([&](Scene& s) {
        body = &s.CreateObject("Crate").AddComponent<RigidBody>();
        body->SetVelocity({1, 2, 3});
    });
    t.Frames(3, Step);
    // The velocity reads back as it was set, without the gravity that a simulated body would have
    // picked up in three frames.
    EXPECT_TRUE(body->Velocity() == Vector3(1, 2, 3));
    EXPECT_FALSE(body->IsSleeping());
}

} // namespace
