/*
 * Drives an Animator through quarter-second frames and checks the state, pose and events it
 * reports after them. SetUp builds one small state machine, a timed closing and opening with idle
 * states around them, whose callbacks write into the fixture's alpha, closed and ended. A test
 * then sets triggers or calls Play or CrossFade, steps the runtime, and compares the results with
 * values worked out from the keys. State time advances when a frame runs, so where a frame falls
 * between two calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// A quarter second is exact in binary, so four frames add up to exactly 1.0 and a one-second state
// ends on the fourth, not a frame later through rounding.
constexpr double Step = 0.25;

class AnimatorTest : public ::testing::Test {
protected:
    TestSupport::LogCapture log;
    TestSupport::TestRuntime t;
    Animator* animator = nullptr;
    float alpha = 0.0f;
    int closed = 0;
    std::vector<std::string> ended;

    void SetUp() override {
        t.Load([this](Scene& scene) {
            auto& a = scene.CreateObject("Transition").AddComponent<Animator>();
            a.defaultState = "Open";
            a.AddState("Open").OpacityKey(0.0f, 0.0f);
            a.AddState("SceneClosing", 1.0f)
                .ScaleKey(0.0f, Vector3::One())
                .ScaleKey(1.0f, Vector3::Zero())
                .OpacityKey(0.0f, 0.0f)
                .OpacityKey(1.0f, 1.0f)
                .onEnd.AddCall([this] { ++closed; });
            a.AddState("Closed").OpacityKey(0.0f, 1.0f);
            a.AddState("SceneOpening", 0.5f).OpacityKey(0.0f, 1.0f).OpacityKey(0.5f, 0.0f);
            a.AddTransition("SceneClosing", "SceneClosing");
            a.AddExit("SceneClosing", "Closed");
            // The third name is the state this transition leaves from. The closing one above names
            // none, and the first test takes it from Open.
            a.AddTransition("SceneOpening", "SceneOpening", "Closed");
            a.opacity = [this](float v) { alpha = v; };
            a.StateEnded.Add([this](const std::string& name) { ended.push_back(name); });
            animator = &a;
        }, "Test", Step);
    }
    Transform& Pose() { return animator->GetTransform(); }
};

TEST_F(AnimatorTest, TriggerEntersTheStateWhichRaisesItsEndOnceThenExits) {
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    animator->SetTrigger("SceneClosing");
    t.Frame(Step);
    EXPECT_EQ(animator->CurrentStateName(), "SceneClosing");
    EXPECT_FALSE(animator->IsTriggerSet("SceneClosing"));
    // The trigger is consumed inside the frame, and that frame's time is not charged to the new
    // state, so it still stands at 0 here.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    t.Frames(2, Step);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_FLOAT_EQ(Pose().LocalScale().x, 0.5f);
    t.Frame(Step);
    EXPECT_EQ(closed, 0);
    // Fourth frame since entry: 4 * 0.25 s fills the one-second state. At 0.75 the end had not
    // been raised yet.
    t.Frame(Step);
    EXPECT_EQ(closed, 1);
    // Closed has no scale key, so the zero scale from the last closing key stays on the transform
    // after the exit.
    EXPECT_TRUE(Pose().LocalScale().ExactlyEquals(Vector3::Zero()));
    EXPECT_EQ(animator->CurrentStateName(), "Closed"); // the exit is taken right after the end
    t.Frames(4, Step);
    EXPECT_EQ(closed, 1);
    // States without length (the idle ones) end as soon as they are entered.
    EXPECT_EQ(ended, std::vector<std::string>({"Open", "SceneClosing", "Closed"}));
}

TEST_F(AnimatorTest, TriggerWithNoTransitionFromHereStaysSetUntilOneIs) {
    animator->SetTrigger("SceneOpening"); // only "Closed" leads anywhere with it
    t.Frames(3, Step);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_TRUE(animator->IsTriggerSet("SceneOpening"));
    // Play changes state without using up the waiting trigger; the next frame finds the transition
    // from Closed and takes it.
    animator->Play("Closed");
    t.Frame(Step);
    EXPECT_EQ(animator->CurrentStateName(), "SceneOpening");
    EXPECT_FALSE(animator->IsTriggerSet("SceneOpening"));
    animator->SetTrigger("SceneOpening");
    animator->ResetTrigger("SceneOpening");
    EXPECT_FALSE(animator->IsTriggerSet("SceneOpening"));
}

TEST_F(AnimatorTest, PlayByNamePosesAtOnceAndMidTimeFollowsTheKeysEase) {
    AnimatorState& race = animator->AddState("Race", 2.0f);
    race.PositionKey(0.0f, Vector3(0.0f, 1.0f, 0.0f))
        .PositionKey(2.0f, Vector3(10.0f, 1.0f, 0.0f))
        .RotationKey(0.0f, Vector3(0.0f, 0.0f, 0.0f), Ease::OutQuad)
        .RotationKey(2.0f, Vector3(0.0f, 90.0f, 0.0f));
    // The start is a fraction of the length: 0.5 of 2 s is 1 s in, which puts x half way from 0 to
    // 10. No frame runs before the pose is read.
    ASSERT_TRUE(animator->Play("Race", 0.5f));
    EXPECT_EQ(animator->CurrentStateName(), "Race");
    EXPECT_TRUE(Pose().LocalPosition() == Vector3(5.0f, 1.0f, 0.0f));
    // The ease given on the first key shapes the span up to the next one: OutQuad at 0.5 is 1 -
    // 0.5 * 0.5 = 0.75, so 67.5 degrees.
    EXPECT_NEAR(Pose().LocalEulerAngles().y, 90.0f * 0.75f, 1e-3f);
    ASSERT_TRUE(animator->Play("Race"));
    t.Frames(2, Step);
    // After a Play between frames the very next frame counts in full: 0.5 s of 2 s is a quarter of
    // the way to x = 10.
    EXPECT_TRUE(Pose().LocalPosition() == Vector3(2.5f, 1.0f, 0.0f));
    EXPECT_FALSE(animator->Play("Garage"));
    EXPECT_EQ(animator->CurrentStateName(), "Race");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromThePoseItLeaves) {
    animator->AddState("Left", 1.0f).PositionKey(0.0f, Vector3(-4.0f, 0.0f, 0.0f));
    animator->AddState("Right", 1.0f).PositionKey(0.0f, Vector3(4.0f, 0.0f, 0.0f));
    animator->Play("Left");
    // Both states hold a single position key, so any movement comes from the blend alone: from -4
    // to 4, passing 0 after two of the four frames.
    animator->CrossFade("Right", 1.0f);
    EXPECT_TRUE(animator->IsInTransition());
    t.Frames(2, Step);
    EXPECT_TRUE(Pose().LocalPosition() == Vector3(0.0f, 0.0f, 0.0f));
    t.Frames(2, Step);
    EXPECT_TRUE(Pose().LocalPosition() == Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, UnscaledTimeRunsAtTimeScaleZero) {
    t.runtime.GetTime().SetTimeScale(0.0f);
    animator->Play("SceneOpening");
    t.Frame(Step);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    animator->unscaledTime = true;
    t.Frame(Step);
    // One unscaled frame of 0.25 s is half of this 0.5 s state, and its opacity falls from 1 to 0,
    // hence 0.5 below.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
}

TEST_F(AnimatorTest, LoopingStateCountsPassesAndNeverEnds) {
    AnimatorState& spin = animator->AddState("Spin", 1.0f);
    spin.loop = true;
    spin.ScaleKey(0.0f, Vector3::One()).ScaleKey(1.0f, Vector3(3.0f, 3.0f, 3.0f));
    animator->Play("Spin");
    // Drops the ends recorded before Spin started, such as that of Open, so the list can show that
    // looping adds none.
    ended.clear();
    t.Frames(10, Step);
    // The count is not wrapped: 10 * 0.25 s over a one-second state is 2.5 passes. The pose uses
    // the fraction, so scale is half way from 1 to 3.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 2.5f);
    EXPECT_FLOAT_EQ(Pose().LocalScale().x, 2.0f);
    EXPECT_TRUE(ended.empty());
}

} // namespace
