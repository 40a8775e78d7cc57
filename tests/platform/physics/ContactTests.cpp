// Contact and trigger callbacks, their order and safety, breakable joints and ray casts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace Platform;
using namespace PhysicsTest;
using Log = std::vector<std::string>;

// Writes "<own object>: <event> <other object's tag or name>" for every callback it hears.
struct Recorder : Component {
    // Not owned. It must be set before the first callback, because Note uses it unchecked. Several
    // recorders share one log, which is how the tests see the order of events across objects.
    Log* log = nullptr;
    // Optional. It runs after the event has been logged, so a hook that destroys the other object
    // doesn't lose the line.
    std::function<void(Collider&)> onTriggerEnter;
    // Kept so that a test can examine the impact after stepping; a later enter overwrites it.
    Collision lastEnter;

    void Note(const std::string& what) { log->push_back(GetGameObject().Name() + ": " + what); }
    void OnCollisionEnter(const Collision& c) override {
        lastEnter = c;
        Note("enter " + c.gameObject->Name());
    }
    void OnCollisionStay(const Collision& c) override { Note("stay " + c.gameObject->Name()); }
    void OnCollisionExit(const Collision& c) override { Note("exit " + c.gameObject->Name()); }
    void OnTriggerEnter(Collider& other) override {
        // Trigger events log the tag of the object that holds the collider, while collision events
        // log a name. That lets a test tell a child's collider from its parent's.
        Note("trigger enter " + other.GetGameObject().Tag());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Note("trigger exit " + other.GetGameObject().Tag()); }
    // The fraction is cut off, so expected lines can be written with whole newtons.
    void OnJointBreak(float force) override { Note("break " + std::to_string(int(force))); }
};

// Without a rigid body the box stays where it is put. Some tests add a body afterwards to make it
// movable.
GameObject& StaticBox(Scene& s, const char* name, Vector3 position, Vector3 size) {
    GameObject& go = s.CreateObject(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<BoxCollider>(size);
    return go;
}

// A cube with 1 m sides, so its faces lie 0.5 m from the given position.
GameObject& DynamicBox(Scene& s, const char* name, Vector3 position, bool gravity = true) {
    GameObject& go = StaticBox(s, name, position, Vector3::One());
    go.AddComponent<RigidBody>().SetUseGravity(gravity);
    return go;
}

// Collapses runs of the same line: "x", "x", "x" reads "x ×3" so sequences compare simply.
Log Runs(const Log& log) {
    Log out;
    int count = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        ++count;
        // Inside a run only the count grows. The line is written at the last element of the run,
        // which is also the case at the end of the log.
        if (i + 1 < log.size() && log[i + 1] == log[i]) continue;
        // The count is capped: two equal lines read "x2", three or more read "x3". Forty stays and
        // four stays therefore compare equal, and a test need not know how many steps a contact
        // lasted.
        out.push_back(count > 1 ? log[i] + " x" + std::to_string(count > 2 ? 3 : 2) : log[i]);
        count = 0;
    }
    return out;
}

// Keeps the lines that start with the prefix, in their original order. A longer prefix such as
// "Floor: exit" narrows the result to one kind of event.
Log Only(const Log& log, const std::string& prefix) {
    Log out;
    for (const auto& line : log)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

TEST(Contacts, EnterStayExitInOrderOnBothSides) {
    World w;
    Log log;
    GameObject* falling = nullptr;
    w.Load([&](Scene& s) {
        StaticBox(s, "Floor", {0, -0.5f, 0}, {10, 1, 10}).AddComponent<Recorder>().log = &log;
        // The underside starts at 0.5 and the floor's top is at 0, so the crate falls 0.5 m in
        // about 0.32 s. The rest of the second leaves many steps of contact for the stays.
        falling = &DynamicBox(s, "Crate", {0, 1.0f, 0});
        falling->AddComponent<Recorder>().log = &log;
    });
    w.Seconds(1.0f);
    // Lifting the crate away ends the contact without a bounce; the steps that follow let the exit
    // be reported.
    falling->GetComponent<RigidBody>()->SetPositionAndRotation({0, 5, 0}, Quaternion::Identity());
    w.Steps(2);
    EXPECT_EQ(Runs(Only(log, "Crate")), (Log{"Crate: enter Floor", "Crate: stay Floor x3", "Crate: exit Floor"}));
    EXPECT_EQ(Runs(Only(log, "Floor")), (Log{"Floor: enter Crate", "Floor: stay Crate x3", "Floor: exit Crate"}));

    const Collision& hit = falling->GetComponent<Recorder>()->lastEnter;
    // A fall of 0.5 m ends at √(2 × 9.81 × 0.5) ≈ 3.13 m/s, downwards and so negative. The
    // tolerance is about two steps of gravity, 0.196 m/s each.
    EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2.0f * 9.81f * 0.5f), 0.4f) << "the impact speed, seen from the crate";
    // The floor has a collider but no body.
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_GT(hit.contactCount, 0);
    EXPECT_GT(hit.contacts[0].normal.y, 0.9f) << "from the floor towards the crate";
    EXPECT_GT(hit.impulse.y, 0.0f);
}

TEST(Contacts, SleepingPairsGoQuietButKeepTheirContact) {
    World w;
    Log log;
    GameObject* crate = nullptr;
    w.Load([&](Scene& s) {
        StaticBox(s, "Floor", {0, -0.5f, 0}, {10, 1, 10}).AddComponent<Recorder>().log = &log;
        // The crate starts with its underside exactly on the floor, so it has no fall to recover
        // from before it can sleep.
        crate = &DynamicBox(s, "Crate", {0, 0.5f, 0});
    });
    w.Seconds(4.0f);
    ASSERT_TRUE(crate->GetComponent<RigidBody>()->IsSleeping());
    // Drops the enter and the stays from before the crate slept, so that whatever appears next was
    // sent during sleep.
    log.clear();
    w.Seconds(1.0f);
    EXPECT_TRUE(log.empty()) << "no stay while asleep, and no exit either";
    // On a 1 kg crate, 2000 N for one step of 0.02 s gives 40 m/s upwards. That wakes it and
    // carries it clear of the floor for the whole half second.
    crate->GetComponent<RigidBody>()->AddForce({0, 2000, 0});
    w.Seconds(0.5f);
    EXPECT_EQ(Only(log, "Floor: exit"), (Log{"Floor: exit Crate"}));
}

TEST(Contacts, TriggersReportTagsAndCompoundChildrenReachTheBodysObject) {
    World w;
    Log log;
    GameObject* car = nullptr;
    w.Load([&](Scene& s) {
        // The zone covers z from 9.5 to 10.5.
        GameObject& zone = StaticBox(s, "Zone", {0, 0, 10}, {4, 4, 1});
        zone.SetTag("Finish");
        zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
        zone.AddComponent<Recorder>().log = &log;
        car = &DynamicBox(s, "Car", {0, 0, 0}, false);
        car->SetTag("Player");
        car->AddComponent<Recorder>().log = &log;
        GameObject& front = s.CreateObject("Front", *car);
        front.SetTag("Front");
        // The child's box reaches from 1.25 to 1.75 ahead of the car's origin, while the car's own
        // box ends at 0.5. The child therefore meets the zone first.
        front.GetTransform().SetLocalPosition({0, 0, 1.5f});
        front.AddComponent<BoxCollider>(Vector3(0.5f, 0.5f, 0.5f));
        front.AddComponent<Recorder>().log = &log;
    });
    car->GetComponent<RigidBody>()->SetVelocity({0, 0, 5});
    // Four seconds at 5 m/s cover 20 m, enough to pass right through the zone.
    w.Seconds(4.0f);
    // A collider on a child without its own body belongs to the nearest body above it, here the
    // car's.
    EXPECT_EQ(car->GetComponent<RigidBody>(), car->GetTransform().GetChild(0)->GetGameObject().GetComponent<BoxCollider>()->AttachedRigidBody());
    // By the car's z position: the front enters at 7.75, the car's own box at 9.0, the front
    // leaves at 9.25 and the car's box at 11.0. The two overlap the zone together for a moment,
    // which fixes this interleaved order.
    EXPECT_EQ(Only(log, "Zone"), (Log{"Zone: trigger enter Front", "Zone: trigger enter Player", "Zone: trigger exit Front",
                                      "Zone: trigger exit Player"}));
    EXPECT_EQ(Only(log, "Front"), (Log{"Front: trigger enter Finish", "Front: trigger exit Finish"}));
    EXPECT_EQ(Only(log, "Car"), (Log{"Car: trigger enter Finish", "Car: trigger enter Finish", "Car: trigger exit Finish",
                                     "Car: trigger exit Finish"}))
        << "the body's object hears its own collider and its child's";
}

// Each case ends a contact without moving the crate away, so the exit has to come from the removal
// itself and not from the shapes separating.
struct LeaveCase {
    const char* name;
    // Destruction goes through the runtime; the cases that only disable something ignore that
    // argument.
    std::function<void(Runtime&, GameObject& crate)> leave;
    // Whether the floor is a trigger, which also decides which kind of exit is expected.
    bool trigger;
};

class LeavingContact : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingContact, TheOtherSideHearsAnExit) {
    const LeaveCase c = GetParam();
    World w;
    Log log;
    GameObject* crate = nullptr;
    w.Load([&](Scene& s) {
        GameObject& floor = StaticBox(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
        floor.GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        floor.AddComponent<Recorder>().log = &log;
        // The underside is 0.05 m inside the floor, so the pair touches from the first step even
        // without gravity.
        crate = &DynamicBox(s, "Crate", {0, 0.45f, 0}, false);
        crate->SetTag("Crate");
    });
    w.Steps(3);
    // Without an earlier contact there would be nothing to exit from, and the checks below would
    // fail for the wrong reason.
    ASSERT_FALSE(log.empty());
    c.leave(w.Rt(), *crate);
    // From here on only the log is read, since in some cases the crate no longer exists.
    w.Steps(2);
    const std::string exit = c.trigger ? "Floor: trigger exit Crate" : "Floor: exit Crate";
    EXPECT_EQ(std::count(log.begin(), log.end(), exit), 1);
    EXPECT_EQ(log.back(), exit) << "nothing after the exit";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingContact,
    ::testing::Values(
        LeaveCase{"DisableCollider", [](Runtime&, GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        LeaveCase{"DeactivateObject", [](Runtime&, GameObject& g) { g.SetActive(false); }, false},
        LeaveCase{"DestroyObject", [](Runtime& rt, GameObject& g) { rt.Destroy(g); }, false},
        LeaveCase{"DestroyCollider", [](Runtime& rt, GameObject& g) { rt.Destroy(*g.GetComponent<BoxCollider>()); }, false},
        LeaveCase{"DestroyObjectInTrigger", [](Runtime& rt, GameObject& g) { rt.Destroy(g); }, true},
        LeaveCase{"DisableInTrigger", [](Runtime&, GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, ACallbackThatDestroysTheOtherObjectIsSafe) {
    World w;
    Log log;
    // These references read as null once their object is destroyed, so they can be tested
    // afterwards where a plain pointer could not.
    Ref<GameObject> victim;
    Ref<GameObject> bystander;
    w.Load([&](Scene& s) {
        GameObject& zone = StaticBox(s, "Zone", {0, 0, 0}, {4, 4, 4});
        zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
        auto& r = zone.AddComponent<Recorder>();
        r.log = &log;
        r.onTriggerEnter = [&](Collider& other) {
            // The destruction is requested from within the callback, while the bystander's overlap
            // with the same zone also has to be reported.
            if (other.GetGameObject().CompareTag("Victim")) w.Rt().Destroy(other.GetGameObject());
        };
        GameObject& v = DynamicBox(s, "V", {0, 0, 0}, false);
        v.SetTag("Victim");
        // Gives the object being destroyed a listener of its own, so the event also has a receiver
        // on the side that is going away.
        v.AddComponent<Recorder>().log = &log;
        victim = &v;
        GameObject& b = DynamicBox(s, "B", {0.5f, 0, 0}, false);
        b.SetTag("Bystander");
        bystander = &b;
    });
    w.Steps(3);
    EXPECT_TRUE(victim.IsNull());
    EXPECT_FALSE(bystander.IsNull());
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone: trigger enter Victim"), 1);
    // The zone still hears the exit, once, although the object that left has been destroyed.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone: trigger exit Victim"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone: trigger enter Bystander"), 1);
}

TEST(Contacts, TriggerSphereAddedAtRunTimeJustWorks) {
    World w;
    Log log;
    GameObject* prop = nullptr;
    w.Load([&](Scene& s) {
        prop = &StaticBox(s, "Prop", {0, 0.5f, 0}, Vector3::One());
        prop->AddComponent<Recorder>().log = &log;
        // The player's near face is at z = 5.5: well outside the prop's 1 m box but inside a
        // sphere of radius 10.
        DynamicBox(s, "Player", {0, 0.5f, 6}, false).SetTag("Player");
    });
    // These steps produce no event, as the exact log comparison below shows.
    w.Steps(2);
    auto& sphere = prop->AddComponent<SphereCollider>();
    // Trigger flag and radius are both changed before the next step, so the first step to include
    // the sphere already sees the final values.
    sphere.SetIsTrigger(true);
    sphere.SetRadius(10.0f);
    w.Steps(1);
    // The single line also proves that the sphere reports nothing about the prop's own box, which
    // lies inside it.
    EXPECT_EQ(log, (Log{"Prop: trigger enter Player"}));
    EXPECT_EQ(sphere.AttachedRigidBody(), nullptr);
}

TEST(Joints, ABreakNotifiesTheObjectsComponentsOnce) {
    World w;
    Log log;
    GameObject* prop = nullptr;
    w.Load([&](Scene& s) {
        prop = &DynamicBox(s, "Prop", {0, 2, 0}, false);
        // No connected body is set, so the joint holds the prop to the world.
        prop->AddComponent<FixedJoint>().SetBreakForce(100.0f);
        prop->AddComponent<Recorder>().log = &log;
    });
    auto* body = prop->GetComponent<RigidBody>();
    for (int i = 0; i < 10; ++i) {
        // A force lasts for one step, so it is given again before each one to make a steady pull.
        body->AddForce({50.0f, 0, 0});
        w.Steps(1);
    }
    EXPECT_TRUE(log.empty()) << "50 N is held";
    EXPECT_NEAR(body->Position().x, 0.0f, 1e-3f);
    for (int i = 0; i < 10; ++i) {
        // Four times the break force. The joint gives way early in the loop and the remaining
        // pushes act on a free body.
        body->AddForce({400.0f, 0, 0});
        w.Steps(1);
    }
    // The callback reports 100, the strength of the joint, and not the 400 N applied. Further
    // pushes add no second line.
    EXPECT_EQ(log, (Log{"Prop: break 100"}));
    EXPECT_EQ(prop->GetComponent<FixedJoint>(), nullptr) << "the broken joint is removed";
    EXPECT_GT(body->Position().x, 0.1f);
}

// A heavy box driven into a post held to the world: an unbreakable joint stops it dead, a breakable
// one gives way in the step it is hit, so the box loses only the joint's strength and what it takes
// to shove the post.
TEST(Joints, ABreakableJointGivesWayWithinTheStepItIsHit) {
    struct Case {
        float breakForce; // N
        float minSpeed, maxSpeed; // m/s of the box after the hit (stopped or thrown back: below 1)
    };
    // At break, 40000 N over a 0.02 s step takes 800 N s, about 0.5 m/s from the 1500 kg box.
    // Sharing its momentum with the 100 kg post leaves 15 × 1500 / 1600 ≈ 14.1 m/s. Together that
    // is roughly 13.5, inside the 12.5 to 15 band.
    for (const Case c : {Case{Math::Infinity, -Math::Infinity, 1.0f}, Case{40000.0f, 12.5f, 15.0f}}) {
        World w;
        GameObject* box = nullptr;
        GameObject* post = nullptr;
        w.Load([&](Scene& s) {
            post = &StaticBox(s, "Post", {0, 2, 0}, {0.2f, 4.0f, 0.2f});
            post->AddComponent<RigidBody>().SetMass(100.0f);
            auto& joint = post->AddComponent<FixedJoint>();
            joint.SetBreakForce(c.breakForce);
            joint.SetBreakTorque(c.breakForce);
            // The box's front face is at x = -2.1 and the post's near face at -0.1. At 15 m/s the
            // 2 m gap closes in about 0.13 s, so the hit falls well within the 0.3 s below.
            box = &StaticBox(s, "Box", {-3, 1, 0}, {1.8f, 1.0f, 1.8f});
            auto& body = box->AddComponent<RigidBody>();
            body.SetMass(1500.0f);
            body.SetUseGravity(false);
        });
        w.Steps(1);
        box->GetComponent<RigidBody>()->SetVelocity({15, 0, 0});
        w.Seconds(0.3f);
        const float speed = box->GetComponent<RigidBody>()->Velocity().x;
        EXPECT_GT(speed, c.minSpeed) << c.breakForce;
        EXPECT_LT(speed, c.maxSpeed) << c.breakForce;
        // The joint must be gone exactly when its strength is finite.
        EXPECT_EQ(post->GetComponent<FixedJoint>() == nullptr, c.breakForce < Math::Infinity) << c.breakForce;
    }
}

TEST(Joints, ConnectedBodiesMoveTogether) {
    World w;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    w.Load([&](Scene& s) {
        a = &DynamicBox(s, "A", {0, 2, 0}, false);
        // Centres 1.2 m apart leave a 0.2 m gap between the cubes, so only the joint can pass
        // motion from one to the other.
        b = &DynamicBox(s, "B", {1.2f, 2, 0}, false);
        a->AddComponent<FixedJoint>().SetConnectedBody(b->GetComponent<RigidBody>());
    });
    b->GetComponent<RigidBody>()->SetVelocity({0, 0, 2});
    w.Seconds(1.0f);
    const Vector3 pa = a->GetTransform().Position();
    const Vector3 pb = b->GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(pa, pb), 1.2f, 0.02f);
    // The push is off the pair's common centre and makes it turn, so the midpoint is checked
    // instead of each body. Two equal masses share 2 m/s as 1 m/s, which is 1 m after one second.
    EXPECT_NEAR((pa.z + pb.z) / 2.0f, 1.0f, 0.05f) << "the pair carries the momentum at 1 m/s";
    EXPECT_GT(pa.z, 0.2f);
}

TEST(Raycasts, ClosestHitWithLayerMaskTriggersAndDistance) {
    World w;
    w.Load([&](Scene& s) {
        StaticBox(s, "Near", {0, 0, 5}, Vector3::One());
        GameObject& far = DynamicBox(s, "Far", {0, 0, 10}, false);
        far.SetLayer(3);
        GameObject& ghost = StaticBox(s, "Ghost", {0, 0, 2}, Vector3::One());
        // The ghost is the nearest of the three, so any ray that considers triggers must report it
        // first.
        ghost.GetComponent<BoxCollider>()->SetIsTrigger(true);
    });
    PhysicsSystem& physics = *w.physics;
    RaycastHit hit;
    // By default triggers are skipped: the ray passes the ghost and stops at the near box's front
    // face, 5 - 0.5 = 4.5.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(hit.point == Vector3(0, 0, 4.5f));
    EXPECT_TRUE(hit.normal == Vector3(0, 0, -1));
    EXPECT_EQ(hit.rigidBody, nullptr);

    // The mask leaves only layer 3, so the ray goes through the near box and reaches the far one
    // at 10 - 0.5 = 9.5.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerBit(3)));
    EXPECT_EQ(hit.collider->Name(), "Far");
    EXPECT_NE(hit.rigidBody, nullptr);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->Name(), "Ghost");

    // The limit of 4 ends short of the near box at 4.5, and the closer ghost doesn't count without
    // the trigger option.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f)) << "out of reach";
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerBit(5)));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
}

TEST(Raycasts, DownOntoTheMeshGround) {
    World w;
    w.Load([&](Scene& s) { BuildGround(s, 0.12f); });
    RaycastHit hit;
    ASSERT_TRUE(w.physics->Raycast({0, 10, 0}, Vector3::Down(), hit, 20.0f));
    // The slope turns about the origin, so straight below the start its surface is still at height
    // 0.
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    // Ground that rises towards +Z has a normal leaning towards -Z: 0.12 / √1.0144 ≈ 0.119.
    EXPECT_NEAR(hit.normal.z, -0.12f / std::sqrt(1.0f + 0.12f * 0.12f), 1e-3f);
    EXPECT_EQ(hit.collider->Name(), "Ground");
}

} // namespace
