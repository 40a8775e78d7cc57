// Activation, enabling, destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Counts its calls, so a test can tell a callback that came twice from one that came once.
struct Counting : Component {
    int creates = 0, enables = 0, starts = 0, updates = 0, disables = 0, destroys = 0, routineSteps = 0;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
    // Has no end of its own and runs until it is stopped from outside. The wait comes first, so
    // starting it counts nothing: the first step is counted a frame later.
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            ++routineSteps;
        }
    }
};

TEST(Lifecycle, EnableDisableAndDeactivationStopRoutines) {
    TestSupport::TestRuntime t;
    Counting* c = nullptr;
    GameObject* child = nullptr;
    t.Load([&](Scene& s) {
        GameObject& parent = s.CreateObject("Parent");
        child = &s.CreateObject("Child", parent);
        c = &child->AddComponent<Counting>();
    });
    c->StartRoutine(c->EveryFrame());
    t.Frames(2);
    // Load runs one frame itself, so two more make 3 updates. The routine started after it and has
    // 2 steps.
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(c->routineSteps, 2);

    c->SetEnabled(false); // a disabled component is not updated, but its routines go on
    t.Frames(2);
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(c->routineSteps, 4);
    EXPECT_EQ(c->disables, 1);
    c->SetEnabled(true);
    EXPECT_EQ(c->enables, 2);
    // Enabling again calls OnEnable a second time, but Start belongs to the first enabling alone.
    EXPECT_EQ(c->starts, 1);

    // Deactivating an ancestor deactivates the child and stops its routines for good.
    child->GetTransform().Parent()->GetGameObject().SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // An object's own flag is untouched when an ancestor is switched off; only the combined state
    // changes.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(c->disables, 2);
    EXPECT_EQ(t.runtime.Routines().Count(), 0u);
    t.Frames(2);
    child->GetTransform().Parent()->GetGameObject().SetActive(true);
    t.Frames(2);
    // Still the count from before the deactivation: activating again does not bring the routine
    // back.
    EXPECT_EQ(c->routineSteps, 4);
    EXPECT_EQ(c->creates, 1);
    // One from the load, one from SetEnabled(true) and one from the reactivation.
    EXPECT_EQ(c->enables, 3);
    // The 3 from before plus the 2 frames since the parent came back; the disabled and inactive
    // frames added none.
    EXPECT_EQ(c->updates, 5);
}

TEST(Lifecycle, InactiveObjectsWaitForTheirFirstActivation) {
    TestSupport::TestRuntime t;
    Counting* c = nullptr;
    GameObject* go = nullptr;
    t.Load([&](Scene& s) {
        go = &s.CreateObject("Sleeper");
        // Switched off before the component is added, so the component is not created even though
        // Load runs a frame.
        go->SetActive(false);
        c = &go->AddComponent<Counting>();
    });
    EXPECT_EQ(c->creates, 0);
    EXPECT_EQ(t.runtime.Find("Sleeper"), nullptr);
    go->SetActive(true);
    // Activation calls OnCreate at once, without waiting for a frame.
    EXPECT_EQ(c->creates, 1);
    EXPECT_EQ(c->starts, 0); // just before its first update
    t.Frame();
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 1);
}

TEST(Lifecycle, DestroyedObjectHandlesReadNull) {
    TestSupport::TestRuntime t;
    Ref<GameObject> object;
    Ref<Counting> component;
    t.Load([&](Scene& s) {
        GameObject& go = s.CreateObject("Victim");
        s.CreateObject("Child", go);
        object = &go;
        component = &go.AddComponent<Counting>();
    });
    Counting* raw = component.Get();
    // Destroy only marks the object; the handles turn null when the frame's flush removes it.
    t.runtime.Destroy(*object);
    EXPECT_TRUE(object); // still there until the end of the frame
    t.Frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    // Children go with their parent, though nothing asked for this one to be destroyed.
    EXPECT_EQ(t.runtime.Find("Child"), nullptr);
    // A new object may reuse the slot, but never the generation.
    GameObject& fresh = t.runtime.CreateObject("Fresh");
    // The old handle compares the generation as well as the slot, so it does not come to point at
    // the new object.
    EXPECT_FALSE(object);
    EXPECT_EQ(Ref<GameObject>(&fresh).Get(), &fresh);
    (void)raw;
}

struct Destroyer : Component {
    std::vector<Ref<GameObject>> victims;
    bool destroySelf = false;
    void Update() override {
        // Within the same frame a marked object still resolves, so a victim listed twice reaches
        // Destroy twice.
        for (auto& v : victims)
            if (GameObject* go = v.Get()) GetRuntime().Destroy(*go);
        if (destroySelf) GetRuntime().Destroy(GetGameObject());
    }
};

TEST(Lifecycle, DestroyingDuringUpdateIsSafe) {
    TestSupport::TestRuntime t;
    Counting* survivor = nullptr;
    Counting* later = nullptr;
    t.Load([&](Scene& s) {
        auto& d = s.CreateObject("Destroyer").AddComponent<Destroyer>();
        later = &s.CreateObject("Later").AddComponent<Counting>();
        survivor = &s.CreateObject("Survivor").AddComponent<Counting>();
        d.victims.push_back(&later->GetGameObject());
        d.victims.push_back(&later->GetGameObject()); // twice: destroyed once
        d.destroySelf = true;
    });
    // Destroyed objects finish the frame; the flush comes after late update.
    EXPECT_EQ(t.runtime.Find("Later"), nullptr);
    EXPECT_EQ(t.runtime.Find("Destroyer"), nullptr);
    EXPECT_EQ(survivor->updates, 1);
    t.Frame();
    EXPECT_EQ(survivor->updates, 2);
    // Survivor is the only object left: the flush took out both the victim and the destroyer that
    // marked itself.
    EXPECT_EQ(t.runtime.ActiveScene()->ObjectCount(), 1u);
}

TEST(Lifecycle, DelayedDestroyUsesGameTime) {
    TestSupport::TestRuntime t;
    Ref<GameObject> object;
    t.Load([&](Scene& s) { object = &s.CreateObject("Fuse"); });
    t.runtime.Destroy(*object, 0.5f);
    // 29 frames come to about 0.483 s and 31 to about 0.517 s. The exact 30th, at 0.5 s, is left
    // unchecked because rounding could tip it either way.
    t.Frames(29, 1.0 / 60.0);
    EXPECT_TRUE(object);
    t.Frames(2, 1.0 / 60.0);
    EXPECT_FALSE(object);
}

TEST(Lifecycle, InstantiatedTemplatesComeAliveWhenBuilt) {
    TestSupport::TestRuntime t;
    // An empty scene is loaded first, so that the objects below have an active scene to go into.
    t.Load([](Scene&) {});
    struct Wheel : Component {
        bool sawBody = false;
        void OnCreate() override {
            // True only if the parent already has its Counting when this OnCreate runs. As the
            // template adds that component last, creation has to wait until the whole template is
            // built.
            sawBody = GetTransform().Parent() && GetTransform().Parent()->GetGameObject().GetComponent<Counting>();
        }
    };
    Template car = [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("Car");
        s.CreateObject("Wheel", root).AddComponent<Wheel>();
        root.AddComponent<Counting>(); // added after the child: still there before any creation step
        return root;
    };
    GameObject& parent = t.runtime.CreateObject("Garage");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The position is in world space although a parent is given: with the garage at x = 10, world
    // 1 becomes local 1 - 10 = -9. The checks follow without a frame, so OnCreate has run inside
    // this call.
    GameObject& made = t.runtime.Instantiate(car, {1, 2, 3}, Quaternion::Euler(0, 90, 0), &parent.GetTransform());
    EXPECT_TRUE(made.GetComponentInChildren<Wheel>()->sawBody);
    EXPECT_EQ(made.GetComponent<Counting>()->creates, 1);
    EXPECT_NEAR(made.GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(made.GetTransform().LocalPosition().x, -9.0f, 1e-5f);
    EXPECT_EQ(made.GetTransform().Parent(), &parent.GetTransform());
}

TEST(Lifecycle, FindsSeeActiveObjectsOnly) {
    TestSupport::TestRuntime t;
    t.Load([](Scene& s) {
        GameObject& a = s.CreateObject("A");
        a.SetTag("Player");
        a.AddComponent<Counting>();
        GameObject& b = s.CreateObject("B");
        b.SetTag("Player");
        b.AddComponent<Counting>();
        // B keeps its tag and component, so being inactive is the one thing that hides it from the
        // finds below.
        b.SetActive(false);
    });
    EXPECT_EQ(t.runtime.FindAll<Counting>().size(), 1u);
    EXPECT_EQ(t.runtime.FindFirst<Counting>()->Name(), "A");
    EXPECT_EQ(t.runtime.FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(t.runtime.Find("B"), nullptr);
    GameObject* a = t.runtime.Find("A");
    ASSERT_NE(a, nullptr);
    // The search includes the object itself and not just what hangs under it; A has no children
    // here.
    EXPECT_EQ(a->GetComponentInChildren<Counting>(), a->GetComponent<Counting>());
}

} // namespace
