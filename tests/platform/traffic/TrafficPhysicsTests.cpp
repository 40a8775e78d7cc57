#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Collision.h"
#include "TrafficTestSupport.h"

namespace {

using namespace TrafficTest;

struct ContactLog final : Component {
    Ref<GameObject> with;
    int contacts = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject && c.gameObject == with.Get()) ++contacts;
    }
};

GameObject& DynamicBox(Scene& scene, Vector3 position, Vector3 size, float mass, bool gravity) {
    GameObject& box = scene.CreateObject("Box");
    box.GetTransform().SetPosition(position);
    auto& body = box.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetUseGravity(gravity);
    box.AddComponent<BoxCollider>(size);
    return box;
}

// A box resting on the road ahead, on the lane's centre line or off to one side of it (where only
// the side rays see it): the car stops short and never touches it.
TEST(TrafficPhysics, StopsShortOfABodyAhead) {
    for (float offset : {0.0f, 0.7f, -0.7f}) {
        TrafficWorld w;
        GameObject* box = nullptr;
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
            s.SetNetwork(StraightThenTurn());
            PhysicsTest::BuildGround(scene);
            box = &DynamicBox(scene, {offset, 0.5f, 40.0f}, Vector3::One(), 300.0f, true);
        });
        w.Seconds(0.5f); // the box settles
        const Vector3 rest = box->GetTransform().Position();
        const int car = t.AddCar(0, 5.0f, 9.0f);
        w.Seconds(12.0f);
        EXPECT_EQ(t.CarSpeed(car), 0.0f) << offset;
        const float gap = (rest.z - 0.5f) - (t.CarPosition(car).z + t.CarSize(car).z * 0.5f);
        EXPECT_GT(gap, 0.3f) << offset;
        EXPECT_LT(gap, 4.0f) << offset;
        EXPECT_LT(Vector3::Distance(box->GetTransform().Position(), rest), 0.02f) << offset;
    }
}

// A heavy body the system does not watch, thrown at the side of a stopped car: their contact
// knocks the car loose, so it is shoved off its lane instead of standing like a wall. A light one
// (a bin) bounces off and the car stays where its lane has it.
TEST(TrafficPhysics, AHeavyBodyDrivenIntoACarKnocksItLooseALightOneDoesNot) {
    for (float mass : {1500.0f, 30.0f}) {
        TrafficWorld w;
        auto net = StraightThenTurn();
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
            s.SetNetwork(net);
            PhysicsTest::BuildGround(scene);
        });
        const int car = t.AddCar(0, 30.0f);
        t.HoldCar(car, true);
        w.Steps(2);
        GameObject& box = DynamicBox(*w.world.Rt().ActiveScene(), {5.0f, 0.8f, 30.0f}, {1.8f, 1.0f, 4.0f}, mass, false);
        auto& log = box.AddComponent<ContactLog>();
        log.with = t.CarObject(car);
        box.GetComponent<RigidBody>()->SetVelocity({-10.0f, 0.0f, 0.0f});
        w.Seconds(2.0f);
        EXPECT_GE(log.contacts, 1) << mass;
        const Vector3 p = t.CarObject(car)->GetTransform().Position();
        if (mass > 1000.0f) {
            EXPECT_TRUE(t.CarLoose(car));
            EXPECT_LT(p.x, -0.3f) << "shoved off its lane";
        } else {
            EXPECT_FALSE(t.CarLoose(car));
            EXPECT_LT(DistanceToPolyline(net->lanes[0].points, p), 0.01f);
            EXPECT_NEAR(p.z, 30.0f, 0.01f);
        }
    }
}

} // namespace
