// The driving screen's touch controls: pedals held together, the hand-brake button, the layouts.
#include <gtest/gtest.h>

#include <cmath>

#include "Content/City/DrivingHud.h"
#include "Vehicle/InputSystem.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// 1920 x 1080, canvas scale 1, the safe area 76.8 in from each side. GAS covers x 1583..1783,
// y 60..380; BRAKE x 1333..1553, y 60..280; the hand brake x 1333..1553, y 310..480.
struct Hud {
    // Declared first so it is destroyed last, which keeps the log captured while the runtime below
    // it is built and torn down.
    TestSupport::LogCapture quiet;
    TestSupport::TestRuntime t;
    // Owned here and only lent to the runtime as a service. It is destroyed before `t`, so the
    // destructor has to withdraw it first.
    Input input;
    std::unique_ptr<Ui::UiSystem> ui;
    InputSystem* system = nullptr;

    // The screen size comes before the UI so that the fixed touch points used by the tests fall on
    // the controls. `controllType` stays Mobile for every layout; only the `layout` argument
    // changes what is built.
    explicit Hud(CustomMobileInputType layout) {
        Screen::SetSize(1920, 1080);
        t.runtime.SetService(&input);
        ui = Ui::UiSystem::Install(t.runtime);
        t.Load([&](Scene& s) {
            system = &s.CreateObject("DrivingInput").AddComponent<InputSystem>();
            system->controllType = InputType::Mobile;
            Vordane::BuildDrivingHud(s, {system, nullptr, nullptr, nullptr, layout});
        });
    }
    // The UI goes first, while the input service is still registered. The screen size is shared by
    // the whole process, so it is put back for the tests that follow.
    ~Hud() {
        ui.reset();
        t.runtime.SetService<Input>(nullptr);
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }
    // Runs one frame with the touches made by `feed`. The input frame is opened first, so those
    // touches belong to the frame that `t.Frame` then plays.
    template <class F>
    void Frame(F&& feed) {
        input.NewFrame();
        feed(input);
        t.Frame();
    }
    // False both for an object that was never built and for one that is hidden, so a layout may
    // leave a control out either way.
    bool Active(const char* name) {
        GameObject* go = t.runtime.Find(name);
        return go && go->ActiveInHierarchy();
    }
};

TEST(DrivingHud, PedalsHeldTogetherLeaveTheOneStillHeld) {
    Hud hud(CustomMobileInputType::MobileSteer);
    hud.Frame([](Input& in) { in.TouchDown(0, {1760, 200}); }); // gas
    EXPECT_FLOAT_EQ(hud.system->motorInput, 1.0f);
    hud.Frame([](Input& in) { in.TouchDown(1, {1520, 150}); }); // brake as well: gas still wins
    EXPECT_FLOAT_EQ(hud.system->motorInput, 1.0f);
    // The value jumps from 1 straight to -1 with no new press, so the brake's hold has to be
    // remembered while the gas is winning.
    hud.Frame([](Input& in) { in.TouchUp(0, {1760, 200}); });  // gas off, brake still down
    EXPECT_FLOAT_EQ(hud.system->motorInput, -1.0f);
    hud.Frame([](Input& in) { in.TouchUp(1, {1520, 150}); });
    EXPECT_FLOAT_EQ(hud.system->motorInput, 0.0f);

    hud.Frame([](Input& in) { in.TouchDown(2, {1520, 400}); }); // hand brake
    EXPECT_TRUE(hud.input.GetVirtualButton(InputSystem::HandBrakeButton));
    hud.Frame([](Input& in) { in.TouchUp(2, {1520, 400}); });
    EXPECT_FALSE(hud.input.GetVirtualButton(InputSystem::HandBrakeButton));
}

// The wheel covers x 80..380, y 70..370; turned to full lock it stays where it is, turning about its
// centre, not its corner.
TEST(DrivingHud, TheSteeringWheelTurnsAboutItsCentreToFullLock) {
    Hud hud(CustomMobileInputType::MobileSteer);
    // The middle of the wheel's area: (80 + 380) / 2 = 230 and (70 + 370) / 2 = 220.
    const Vector2 centre(230, 220);
    auto hubAt = [&] {
        const Vector3 p = hud.t.runtime.Find("Hub")->GetTransform().Position();
        return Vector2(p.x, p.y);
    };
    EXPECT_LT((hubAt() - centre).Magnitude(), 1.0f);
    hud.Frame([](Input& in) { in.TouchDown(0, {230, 350}); }); // top of the rim
    // Moves the finger along a circle of radius 130, from 90 degrees at the top to -60, in steps
    // of 15. The first step repeats the touch-down point, so ten real steps add up to 150 degrees.
    for (float degrees = 90.0f; degrees >= -60.0f; degrees -= 15.0f) {
        const float r = degrees * Math::Deg2Rad;
        hud.Frame([&](Input& in) { in.TouchMove(0, centre + Vector2(std::cos(r), std::sin(r)) * 130.0f); });
    }
    EXPECT_FLOAT_EQ(hud.input.GetVirtualAxis("Horizontal"), 1.0f) << "turned 150 degrees clockwise: full lock";
    EXPECT_LT((hubAt() - centre).Magnitude(), 1.0f) << "the wheel did not slide away";
    const Vector3 mark = hud.t.runtime.Find("Mark")->GetTransform().Position();
    EXPECT_GT(mark.x, centre.x + 80.0f) << "its top mark went round to the right";
    hud.Frame([](Input& in) { in.TouchUp(0, {230, 350}); });
}

TEST(DrivingHud, EachLayoutBuildsItsControls) {
    const struct {
        CustomMobileInputType layout;
        bool touch, wheel, hint;
    } cases[] = {
        {CustomMobileInputType::MobileSteer, true, true, false},
        {CustomMobileInputType::MobileArrows, true, false, false},
        {CustomMobileInputType::Keyboard, false, false, true},
    };
    // A fresh Hud for each layout, destroyed at the end of the pass, so controls of one layout
    // cannot be found in the next.
    for (const auto& c : cases) {
        Hud hud(c.layout);
        EXPECT_EQ(hud.Active("TouchControls"), c.touch) << int(c.layout);
        EXPECT_EQ(hud.Active("SteeringWheel"), c.wheel) << int(c.layout);
        EXPECT_EQ(hud.Active("ControlsHint"), c.hint) << int(c.layout);
        EXPECT_NE(hud.system->arrowKeys.Get(), nullptr); // the input shows or hides them by "ControlType"
        EXPECT_TRUE(hud.Active("SpeedText"));
    }
}

} // namespace
