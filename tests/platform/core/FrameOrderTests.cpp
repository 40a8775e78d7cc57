// The order of calls within frames, across several components, routines and hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using Trace = std::vector<std::string>;

// Writes "id.phase" for the calls it gets. trace and id are filled in after AddComponent, which
// works because OnCreate is called later, once the scene function has returned.
struct Recorder : Component {
    Trace* trace = nullptr;
    const char* id = "";
    Ref<GameObject> destroyOnFirstUpdate;
    bool runRoutine = false;

    void Log(const char* what) {
        std::string line = id; // appended piecewise: g++ 12 -O2 warns falsely on a + "." + b
        line += '.';
        line += what;
        trace->push_back(std::move(line));
    }
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void Start() override {
        Log("start");
        // The routine runs up to its first co_await inside this call, so X.routine0 comes before
        // Y.start.
        if (runRoutine) StartRoutine(Steps());
    }
    void FixedUpdate() override { Log("fixed"); }
    void Update() override {
        Log("update");
        // Reset after the call, so the victim is destroyed once and later updates skip this
        // branch.
        if (GameObject* victim = destroyOnFirstUpdate.Get()) {
            GetRuntime().Destroy(*victim);
            destroyOnFirstUpdate.Reset();
        }
    }
    void LateUpdate() override { Log("late"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }

    // Each wait resumes at its own place in the frame: NextFrame after the updates of the next
    // frame and before the animation hook, EndOfFrame after the FrameEnd hooks, and WaitSeconds
    // after the updates of the first frame in which the time is up.
    Routine Steps() {
        Log("routine0");
        co_await NextFrame();
        Log("routine1");
        co_await EndOfFrame();
        Log("eof");
        co_await WaitSeconds(0.375f);
        Log("waited");
    }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrderAcrossFrames) {
    Trace trace; // outlives the runtime, whose shutdown still reports OnDisable/OnDestroy
    TestSupport::TestRuntime t;
    Runtime& rt = t.runtime;
    rt.GetTime().SetFixedDeltaTime(0.25f); // binary-exact steps keep the table exact
    // One marker hook per phase shows where that phase falls between the component calls.
    for (auto [phase, name] : {std::pair{FramePhase::Input, "input"}, {FramePhase::FixedStep, "physics"},
                               {FramePhase::Animation, "anim"}, {FramePhase::Layout, "ui"},
                               {FramePhase::Audio, "audio"}, {FramePhase::Render, "render"},
                               {FramePhase::FrameEnd, "end"}})
        rt.AddHook(phase, [&trace, name = std::string(name)] { trace.push_back(std::string("hook.").append(name)); });

    rt.RegisterScene("Order", [&](Scene& scene) {
        auto make = [&](const char* id) -> Recorder& {
            auto& r = scene.CreateObject(id).AddComponent<Recorder>();
            r.trace = &trace;
            r.id = id;
            return r;
        };
        Recorder& x = make("X");
        Recorder& y = make("Y");
        Recorder& z = make("Z");
        x.runRoutine = true;
        // Y destroys Z in its own first update. Z still gets its Update and LateUpdate in that
        // frame, then OnDisable and OnDestroy before the layout hook, and is absent from frame 2
        // on.
        y.destroyOnFirstUpdate = &z.GetGameObject();
    });
    // Nothing is created yet: the create and enable lines turn up in frame 1, although the trace
    // is cleared just before it.
    rt.LoadScene("Order");

    struct FrameCase {
        double dt;
        Trace expected;
    };
    // In frame 1, Start comes after the input hook and before the first fixed step, so no
    // component is stepped before it has started.
    const std::vector<FrameCase> frames = {
        {0.25,
         {"X.create", "X.enable", "Y.create", "Y.enable", "Z.create", "Z.enable", "hook.input", "X.start",
          "X.routine0", "Y.start", "Z.start", "X.fixed", "Y.fixed", "Z.fixed", "hook.physics", "X.update",
          "Y.update", "Z.update", "hook.anim", "X.late", "Y.late", "Z.late", "Z.disable", "Z.destroy", "hook.ui",
          "hook.audio", "hook.render", "hook.end"}},
        {0.25,
         {"hook.input", "X.fixed", "Y.fixed", "hook.physics", "X.update", "Y.update", "X.routine1", "hook.anim",
          "X.late", "Y.late", "hook.ui", "hook.audio", "hook.render", "hook.end", "X.eof"}},
        // Less than a fixed step has accumulated: no fixed update this frame.
        {0.125, {"hook.input", "X.update", "Y.update", "hook.anim", "X.late", "Y.late", "hook.ui", "hook.audio", "hook.render", "hook.end"}},
        // 0.375 s after the end of frame 2 (t = 0.5) is t = 0.875: due now.
        {0.25,
         {"hook.input", "X.fixed", "Y.fixed", "hook.physics", "X.update", "Y.update", "X.waited", "hook.anim",
          "X.late", "Y.late", "hook.ui", "hook.audio", "hook.render", "hook.end"}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        trace.clear();
        t.Frame(frames[i].dt);
        EXPECT_EQ(trace, frames[i].expected) << "frame " << i + 1;
    }
}

// Has no band of its own, so it stands for the default one; the types below inherit its recording
// and differ in their band alone.
struct Tracer : Component {
    Trace* trace = nullptr;
    std::string id;
    void FixedUpdate() override { trace->push_back(id + ".fixed"); }
    void Update() override { trace->push_back(id + ".update"); }
    void LateUpdate() override { trace->push_back(id + ".late"); }
};
// This band comes first; the full order expected below is Reader, Driver, plain Tracer, Follower.
struct Reader : Tracer {
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Input;
};
struct Driver : Tracer {
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Control;
};
struct Follower : Tracer {
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Camera;
};
// Adds a second Reader in the middle of an update pass, to show when a newcomer gets its first
// call.
struct Spawner : Component {
    Trace* trace = nullptr;
    int frames = 0;
    void Update() override {
        // The first update happens in the frame that Load runs, so the second falls in the frame
        // the test records.
        if (++frames != 2) return; // the frame after the load
        auto& late = GetRuntime().CreateObject("late").AddComponent<Reader>();
        late.trace = trace;
        late.id = "R2";
    }
};

// Component types run by their band within each phase, then in creation order, whatever order they
// were created or re-enabled in; one that comes alive during a pass waits for the next pass.
TEST(FrameOrder, ComponentTypesRunByTheirBandThenInCreationOrder) {
    // A lower number runs earlier, and a type without the constant still has an order to compare
    // with.
    static_assert(ExecutionOrderOf<Driver>() < ExecutionOrderOf<Tracer>());

    Trace trace;
    TestSupport::TestRuntime t;
    t.runtime.GetTime().SetFixedDeltaTime(0.25f);
    Tracer* plain = nullptr;
    t.Load([&](Scene& scene) {
        auto add = [&]<class T>(T& c, const char* id) {
            c.trace = &trace;
            c.id = id;
            return &c;
        };
        // Created out of band order on purpose: sorting by creation alone would give F, T, D, R.
        add(scene.CreateObject("f").AddComponent<Follower>(), "F");
        plain = add(scene.CreateObject("t").AddComponent<Tracer>(), "T");
        add(scene.CreateObject("d").AddComponent<Driver>(), "D");
        add(scene.CreateObject("r").AddComponent<Reader>(), "R");
        scene.CreateObject("s").AddComponent<Spawner>().trace = &trace;
    }, "Bands", 0.0);

    // Drops what the frame run by Load has recorded.
    trace.clear();
    t.Frame(0.25);
    // R2 was created during the update pass, so it has no update line here, but it takes part in
    // the late pass that follows, right after R of the same band.
    EXPECT_EQ(trace, (Trace{"R.fixed", "D.fixed", "T.fixed", "F.fixed", "R.update", "D.update", "T.update",
                            "F.update", "R.late", "R2.late", "D.late", "T.late", "F.late"}));

    plain->SetEnabled(false);
    plain->SetEnabled(true); // back in its creation place, not after the others of its band
    trace.clear();
    // No time passes, so no fixed step is due, while Update and LateUpdate still run.
    t.Frame(0.0);
    EXPECT_EQ(trace, (Trace{"R.update", "R2.update", "D.update", "T.update", "F.update", "R.late", "R2.late",
                            "D.late", "T.late", "F.late"}));
}

// Hooks of a phase run by priority; one that removes itself (or another) mid-pass never makes the
// next one skip its turn, and one added mid-pass first runs in the next pass.
TEST(FrameOrder, HooksRunByPriorityAndSurviveRemovalMidPass) {
    TestSupport::TestRuntime t;
    Trace trace;
    // The hooks capture these ids by reference. They are assigned once AddHook returns, and read
    // only when a frame runs the hooks.
    HookId self = 0, other = 0;
    bool added = false;
    t.runtime.AddHook(FramePhase::Render, HookPriority::Late, [&] { trace.push_back("late"); });
    self = t.runtime.AddHook(FramePhase::Render, HookPriority::Default, [&] {
        trace.push_back("self");
        t.runtime.RemoveHook(self);
        t.runtime.RemoveHook(other);
    });
    t.runtime.AddHook(FramePhase::Render, HookPriority::Default, [&] {
        trace.push_back("next");
        // Added when the First hooks have already had their turn. The flag limits this to one
        // extra hook, or the list would grow with each frame.
        if (!added) t.runtime.AddHook(FramePhase::Render, HookPriority::First, [&] { trace.push_back("new"); });
        added = true;
    });
    // Registered after the hook that removes it, so within its priority its turn is still to come
    // and "removed" must not appear.
    other = t.runtime.AddHook(FramePhase::Render, HookPriority::Default, [&] { trace.push_back("removed"); });
    t.runtime.AddHook(FramePhase::Render, HookPriority::First, [&] { trace.push_back("first"); });

    t.Frame();
    EXPECT_EQ(trace, (Trace{"first", "self", "next", "late"}));
    trace.clear();
    t.Frame();
    EXPECT_EQ(trace, (Trace{"first", "new", "next", "late"}));
}

TEST(FrameOrder, FixedStepsAreCappedAndTheRestDropped) {
    TestSupport::TestRuntime t;
    int steps = 0;
    t.runtime.AddHook(FramePhase::FixedStep, [&] { ++steps; });
    t.runtime.SetMaxFixedStepsPerFrame(3);
    // Raised so that the long frame below is not shortened first; the cap on steps is then the
    // only limit at work.
    t.runtime.GetTime().SetMaximumDeltaTime(1.0f);
    t.Frame(0.25); // 12.5 steps due
    EXPECT_EQ(steps, 3);
    steps = 0;
    t.Frame(0.02);
    // If the steps over the cap had been kept, this frame would run 3 again instead of the one
    // that its 0.02 s is worth.
    EXPECT_EQ(steps, 1); // the backlog was dropped, not carried
}

// These are compile-time checks, so a mistake stops the build. PhasesOf gives a bit mask of the
// overridden frame phases; Recorder also overrides OnCreate, Start and others, which add no bit.
TEST(FrameOrder, OnlyComponentsThatOverrideAPhaseAreVisited) {
    struct UpdatesOnly : Component {
        void Update() override {}
    };
    struct Nothing : Component {};
    static_assert(PhasesOf<UpdatesOnly>() == PhaseUpdate);
    static_assert(PhasesOf<Nothing>() == 0);
    static_assert(PhasesOf<Recorder>() == (PhaseFixedUpdate | PhaseUpdate | PhaseLateUpdate));
}

} // namespace
