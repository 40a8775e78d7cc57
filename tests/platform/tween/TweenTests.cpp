/*
 * Tweens are created through the Tweens functions, which hand them to the TweenSystem installed on
 * the runtime, and then advance as the test runs frames of a chosen length. The fixture supplies
 * that system and a scene with one box. Values and callbacks are compared with results worked out
 * by hand from the frame lengths, mostly with linear easing to keep the sums simple. The last test
 * leaves the fixture out to show what happens with no system installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

class TweenTest : public ::testing::Test {
protected:
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    // Declared after the runtime because Install needs it. Members are destroyed in reverse order,
    // so the system goes before the runtime it is installed on.
    std::unique_ptr<TweenSystem> tweens = TweenSystem::Install(t.runtime);
    GameObject* box = nullptr;

    void SetUp() override {
        t.Load([](Scene& scene) { scene.CreateObject("Box"); });
        // The object exists only once the scene has loaded, so the pointer is looked up here and
        // not in an initialiser.
        box = t.runtime.Find("Box");
    }
    Transform& Box() { return box->GetTransform(); }
};

TEST_F(TweenTest, ScaleEndsExactlyOnItsEndValueAtItsDuration) {
    struct Case {
        float duration;
        double step;
        int frames;
    };
    // Frames times step equals the duration in each case. Steps of 0.1 and 1/60 have no exact
    // binary form, so their sum may fall a hair short, and the tween must still finish on that
    // frame and not one later.
    const Case cases[] = {{1.0f, 0.25, 4}, {0.7f, 0.1, 7}, {0.3f, 1.0 / 60.0, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Box().SetLocalScale(Vector3::One());
        const Vector3 end(1.1f, 2.3f, 0.7f);
        int completed = 0;
        Tween tween = Tweens::Scale(Box(), end, c.duration).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        // Stops one frame before the end, where the tween must still be running and short of its
        // end value.
        t.Frames(c.frames - 1, c.step);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_FALSE(Box().LocalScale().ExactlyEquals(end));
        EXPECT_EQ(completed, 0);
        t.Frame(c.step);
        EXPECT_TRUE(Box().LocalScale().ExactlyEquals(end));
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
        // One frame more shows that completion is not reported twice.
        t.Frame(c.step);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheStartIsReadWhenTheTweenStarts) {
    Tweens::Scale(Box(), 3.0f, 1.0f);
    Box().SetLocalScale(Vector3::One()); // changed after creation, before the first frame
    t.Frames(2, 0.25);
    // Half way through, OutQuad gives 1 - 0.5 x 0.5 = 0.75, so the scale has covered 0.75 of the
    // way from 1 to 3 and reads 2.5. Linear would give 2.
    EXPECT_FLOAT_EQ(Box().LocalScale().y, 1.0f + 2.0f * 0.75f);
}

TEST_F(TweenTest, SequenceRunsAppendedTweensIntervalsAndCallbacksInTimelineOrder) {
    std::vector<std::string> calls;
    // Tags each entry with the frame number, so the final comparison checks both the order and the
    // frame of every callback.
    auto mark = [&](std::string what) { calls.push_back(what + "@" + std::to_string(t.runtime.GetTime().FrameCount())); };
    const uint64_t start = t.runtime.GetTime().FrameCount();
    Sequence seq = Tweens::CreateSequence();
    seq.AppendCallback([&] { mark("begin"); })
        .Append(Tweens::Scale(Box(), 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { mark("grown"); }))
        .Join(Tweens::MoveLocal(Box(), Vector3(0.0f, 4.0f, 0.0f), 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { mark("middle"); })
        .Append(Tweens::Scale(Box(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.1f, [&] { mark("inserted"); })
        .OnComplete([&] { mark("done"); });
    // 0.5 + 0.25 + 0.5. The joined move runs beside the first scale, and the callback inserted at
    // 0.1 lies inside the timeline, so neither adds length.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);

    t.Frame(0.125); // 0.125
    // A quarter of the 0.5 s scale from 1 to 2, and half of the 0.25 s move from 0 to 4.
    EXPECT_FLOAT_EQ(Box().LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(Box().LocalPosition().y, 2.0f);
    t.Frames(3, 0.125); // 0.5
    EXPECT_FLOAT_EQ(Box().LocalScale().x, 2.0f);
    t.Frames(3, 0.125); // 0.875: the second scale started from 2 at 0.75
    EXPECT_FLOAT_EQ(Box().LocalScale().x, 1.75f);
    t.Frames(3, 0.125); // 1.25
    EXPECT_TRUE(Box().LocalScale().ExactlyEquals(Vector3::One()));
    EXPECT_FALSE(seq.IsActive());
    const auto at = [&](int frame) { return std::to_string(start + uint64_t(frame)); };
    // With frames of 0.125 s, time 0.1 falls in frame 1, 0.5 is reached in frame 4, 0.75 in frame
    // 6 and 1.25 in frame 10. The inserted callback was added last but runs by its time.
    const std::vector<std::string> expected = {"begin@" + at(1), "inserted@" + at(1), "grown@" + at(4),
                                               "middle@" + at(6), "done@" + at(10)};
    EXPECT_EQ(calls, expected);
}

TEST_F(TweenTest, CallbacksAndTweensCrossedInOneFrameRunInOrder) {
    // A countdown step: a callback resets the scale, the next tween grows it from there.
    Sequence seq = Tweens::CreateSequence();
    for (int step = 0; step < 3; ++step) {
        seq.AppendCallback([this] { Box().SetLocalScale(Vector3(0.5f, 0.5f, 0.0f)); })
            .Append(Tweens::Scale(Box(), Vector3(2.0f, 2.0f, 0.0f), 1.0f).SetEase(Ease::Linear));
    }
    // The runtime caps a frame's time at this maximum, so it has to exceed the 1.0 s frame below
    // for that frame to count in full.
    t.runtime.GetTime().SetMaximumDeltaTime(2.0f); // a long frame, as after a stall
    t.Frame(0.3);
    t.Frame(1.0); // past the first step's end and 0.3 s into the second
    // At 1.3 s a single frame has finished the first tween, run the reset to 0.5 and started the
    // second tween from there: 0.5 + 0.45 = 0.95.
    EXPECT_NEAR(Box().LocalScale().x, 0.5f + 1.5f * 0.3f, 1e-5f);
    t.Frame(0.3); // 1.6 s: the first step's tween must not write its end value again
    EXPECT_NEAR(Box().LocalScale().x, 0.5f + 1.5f * 0.6f, 1e-5f);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndGameTimeOnesWait) {
    float game = 0.0f, real = 0.0f;
    Tweens::FloatFromTo(0.0f, 1.0f, [&](float v) { game = v; }, 1.0f).SetEase(Ease::Linear);
    Tweens::FloatFromTo(0.0f, 1.0f, [&](float v) { real = v; }, 1.0f).SetEase(Ease::Linear).SetRealTime();
    bool delayed = false;
    Tweens::DelayedCall(0.5f, [&] { delayed = true; }, TweenClock::Real);
    t.runtime.GetTime().SetTimeScale(0.0f);
    t.Frames(2, 0.25);
    EXPECT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_TRUE(delayed);
    t.runtime.GetTime().SetTimeScale(2.0f);
    t.Frame(0.25);
    // At time scale 2 the 0.25 s frame counts as 0.5 s of game time, while the real-time tween
    // moves on by 0.25 from 0.5.
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.75f);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCompleting) {
    struct Group : Component {
        float alpha = 1.0f;
    };
    auto& group = box->AddComponent<Group>();
    int completed = 0, killed = 0;
    Tweens::Scale(Box(), 2.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Ref<Group> ref(&group);
    // The getter and setter do not tell the system which object they touch, so SetTarget ties the
    // tween to the group. The Ref keeps both lambdas harmless once the group is destroyed.
    Tweens::Fade([ref] { return ref ? ref->alpha : 0.0f; }, [ref](float a) { if (ref) ref->alpha = a; }, 0.0f, 1.0f)
        .SetTarget(&group)
        .OnComplete([&] { ++completed; });
    GameObject& other = t.runtime.CreateObject("Other");
    Sequence seq = Tweens::CreateSequence();
    // The sequence has no target of its own. Losing the target of its nested tween, already
    // running at 0.25 s, must end the whole sequence.
    seq.AppendInterval(0.1f).Append(Tweens::Scale(other.GetTransform(), 2.0f, 1.0f)).OnComplete([&] { ++completed; });
    t.Frame(0.25);
    // The nested tween is counted as part of its sequence, not separately.
    EXPECT_EQ(tweens->ActiveCount(), 3);
    t.runtime.Destroy(*box);
    t.runtime.Destroy(other);
    t.Frame(0.25);
    t.Frame(0.25);
    EXPECT_EQ(tweens->ActiveCount(), 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenTest, KillByTargetOrAllAndCompleteOnKill) {
    GameObject& other = t.runtime.CreateObject("Other");
    int completed = 0;
    Tween a = Tweens::Scale(Box(), 2.0f, 1.0f);
    Tween b = Tweens::MoveLocal(Box(), Vector3(1.0f, 0.0f, 0.0f), 1.0f);
    Tween c = Tweens::Scale(other.GetTransform(), 3.0f, 1.0f).OnComplete([&] { ++completed; });
    // Killing by game object also finds tweens that target its transform; the count returned
    // covers the scale and the move.
    EXPECT_EQ(Tweens::Kill(*box), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(c.IsActive());
    c.Kill(true); // completes: end value and OnComplete
    EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 3.0f);
    EXPECT_EQ(completed, 1);
    Tweens::Scale(Box(), 2.0f, 1.0f);
    Tweens::CreateSequence().AppendInterval(1.0f);
    // One tween and one sequence: the earlier three have already been killed.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(tweens->ActiveCount(), 0);
    b.Kill(); // stale handle: nothing happens
}

TEST_F(TweenTest, SequenceKilledFromItsOwnCallbackStopsThere) {
    int after = 0, completed = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.AppendCallback([&] {
           // The lambda captures the handle by reference, so the handle must outlive the
           // sequence's callbacks. Both callbacks sit at time 0, so the second would run in this
           // same frame if the kill were not noticed between them.
           seq.Kill();
           box->SetActive(false);
       })
        .AppendCallback([&] { ++after; })
        .OnComplete([&] { ++completed; });
    t.Frame(0.1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(box->ActiveSelf());
    EXPECT_EQ(after + completed, 0);
}

TEST_F(TweenTest, LoopsAndDelays) {
    struct Case {
        const char* what;
        int loops;
        LoopType type;
        float delay;
        std::vector<float> expected; // after each 0.25 s frame
    };
    // Each pass takes two frames. On the frame that ends a pass the value is the end of that pass,
    // 1.0, and not the start of the next. The second yoyo pass runs backwards and so finishes on
    // 0.
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, 0.0f, {0.5f, 1.0f, 0.5f, 1.0f}},
        {"yoyo twice ends on the start", 2, LoopType::Yoyo, 0.0f, {0.5f, 1.0f, 0.5f, 0.0f}},
        {"delay first", 1, LoopType::Restart, 0.5f, {0.0f, 0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float value = 0.0f;
        Tween tween = Tweens::FloatFromTo(0.0f, 1.0f, [&](float v) { value = v; }, 0.5f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .SetDelay(c.delay);
        for (float e : c.expected) {
            t.Frame(0.25);
            EXPECT_FLOAT_EQ(value, e);
        }
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, BadUseIsLoggedAndHarmless) {
    Sequence seq = Tweens::CreateSequence();
    Tween inner = Tweens::Scale(Box(), 2.0f, 0.5f);
    seq.Append(inner);
    seq.Append(inner);          // already in a sequence
    inner.Kill();               // nested: refused
    // This frame starts the sequence, which is what makes the two changes after it too late.
    t.Frame(0.1);
    seq.AppendInterval(1.0f);   // already running
    inner.SetEase(Ease::Linear); // too late
    // Still the length of the one nested tween: neither the second append nor the interval was
    // added.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    // One for each refused call: the repeated append, the nested kill, the late interval and the
    // late ease.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    Tween none;
    none.SetLoops(3).Kill();    // an empty handle does nothing
    EXPECT_FALSE(none.IsActive());
}

TEST(TweenWithoutSystem, LogsAnErrorAndDoesNothing) {
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    GameObject& go = t.runtime.CreateObject("Box");
    Tween tween = Tweens::Scale(go.GetTransform(), 2.0f, 1.0f).SetEase(Ease::InBack);
    EXPECT_FALSE(tween.IsActive());
    // Only the creation is reported; SetEase on the resulting empty handle adds no second error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
