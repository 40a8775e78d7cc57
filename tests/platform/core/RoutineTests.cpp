/*
 * Steps coroutines owned by a component through simulated frames and checks when they resume and
 * when they end. Host supplies the routines and counts their progress in plain fields, which the
 * tests read between frames. Routines end by returning, by StopRoutine, or with their owner's
 * deactivation or destruction, and the runtime's routine count shows whether they are gone.
 */
#include <gtest/gtest.h>

#include "support/TestRuntime.h"

namespace {

using namespace Platform;

struct Host : Component {
    int gameTicks = 0, realTicks = 0, steps = 0;
    bool flag = false;
    // Loops forever, so it ends only when it is stopped or its owner goes.
    Routine GameClock() {
        for (;;) {
            co_await WaitSeconds(1.0f);
            ++gameTicks;
        }
    }
    Routine RealClockTicks() {
        for (;;) {
            co_await WaitRealSeconds(1.0f);
            ++realTicks;
        }
    }
    Routine Child() {
        ++steps;
        co_await NextFrame();
        ++steps;
    }
    // steps goes 1 when Child starts, 2 when Child resumes, 3 as control returns here in that same
    // frame, and 13 once flag is set.
    Routine Parent() {
        co_await Child();
        ++steps;
        co_await WaitUntil([this] { return flag; });
        steps += 10;
    }
};

TEST(Routines, GameTimeWaitsFreezeAtTimeScaleZeroButRealTimeWaitsDoNot) {
    TestSupport::TestRuntime t;
    Host* h = nullptr;
    t.Load([&](Scene& s) { h = &s.CreateObject("Host").AddComponent<Host>(); });
    h->StartRoutine(h->GameClock());
    h->StartRoutine(h->RealClockTicks());
    // 65 frames are about 1.08 s: past the first one-second wait by a few frames, so rounding
    // cannot decide the result.
    t.Frames(65, 1.0 / 60.0);
    EXPECT_EQ(h->gameTicks, 1);
    EXPECT_EQ(h->realTicks, 1);

    t.runtime.GetTime().SetTimeScale(0.0f);
    // Real time reaches 185 / 60, about 3.08 s, hence three ticks, while game time stays near 1.08
    // s.
    t.Frames(120, 1.0 / 60.0);
    EXPECT_EQ(h->gameTicks, 1);
    EXPECT_EQ(h->realTicks, 3);
    EXPECT_FLOAT_EQ(t.runtime.GetTime().DeltaTime(), 0.0f);
    EXPECT_GT(t.runtime.GetTime().UnscaledDeltaTime(), 0.0f);
}

TEST(Routines, ChildRoutinesAndConditionsResumeTheirParent) {
    TestSupport::TestRuntime t;
    Host* h = nullptr;
    t.Load([&](Scene& s) { h = &s.CreateObject("Host").AddComponent<Host>(); });
    const RoutineId id = h->StartRoutine(h->Parent());
    EXPECT_EQ(h->steps, 1); // ran at once up to the child's first wait
    t.Frame();
    EXPECT_EQ(h->steps, 3); // child finished, parent went on to its condition
    t.Frames(3);
    EXPECT_EQ(h->steps, 3);
    h->flag = true;
    t.Frame();
    EXPECT_EQ(h->steps, 13);
    EXPECT_FALSE(t.runtime.Routines().IsRunning(id));
}

TEST(Routines, StopByHandAndWithTheOwner) {
    TestSupport::TestRuntime t;
    Host* h = nullptr;
    Ref<GameObject> go;
    t.Load([&](Scene& s) {
        h = &s.CreateObject("Host").AddComponent<Host>();
        go = &h->GetGameObject();
    });
    const RoutineId a = h->StartRoutine(h->GameClock());
    h->StartRoutine(h->RealClockTicks());
    h->StopRoutine(a);
    EXPECT_EQ(t.runtime.Routines().Count(), 1u);
    // The count is read after a frame, so the test does not ask for the routine to vanish inside
    // Destroy.
    t.runtime.Destroy(*go);
    t.Frame();
    EXPECT_EQ(t.runtime.Routines().Count(), 0u);
}

TEST(Routines, ARoutineThatDeactivatesItsOwnerStopsSafely) {
    struct Suicidal : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            // Called from inside the running coroutine, whose frame must survive until its next
            // co_await because the following line still uses it.
            GetGameObject().SetActive(false);
            ++after; // the current step finishes; nothing runs after it
            co_await NextFrame();
            ++after;
        }
    };
    TestSupport::TestRuntime t;
    Suicidal* s = nullptr;
    t.Load([&](Scene& sc) { s = &sc.CreateObject("S").AddComponent<Suicidal>(); });
    s->StartRoutine(s->Run());
    t.Frames(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(t.runtime.Routines().Count(), 0u);
}

TEST(Routines, StartingOnAnInactiveObjectDoesNothing) {
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    Host* h = nullptr;
    t.Load([&](Scene& s) { h = &s.CreateObject("Host").AddComponent<Host>(); });
    h->GetGameObject().SetActive(false);
    // 0 is the id for a routine that was not started.
    EXPECT_EQ(h->StartRoutine(h->GameClock()), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
