/*
 * Simulated keys, axes, pad buttons and on-screen controls are fed to a CustomInputSystem, and the
 * tests check what reaches the car. Driving builds the scene around a FreeCar and registers its
 * own input and preferences as runtime services. A test sets the input, runs Frame so the input
 * system can pass it on, then reads the car's throttle, steering or hand brake. Methods such as
 * HandBrake and SteerRelease are also called directly, and their effect is read from the system
 * without a frame between.
 */
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "Saves/SaveKeys.h"
#include "Vehicle/CameraManager.h"
#include "Vehicle/InputSystem.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"

namespace {

using namespace Platform;
using CarTest::FreeCar;

struct Driving {
    FreeCar f;
    Input input;
    std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    CustomInputSystem* system = nullptr;
    GameObject* arrows = nullptr;

    // The input system gets its mode, layout and arrows object while the scene is still being
    // built, and two frames have run by the time a test takes over.
    explicit Driving(InputType type, CustomMobileInputType layout = CustomMobileInputType::Keyboard) {
        f.t.runtime.SetService(&input);
        f.t.runtime.SetService(prefs.get());
        arrows = &f.t.runtime.CreateObject("Arrows");
        GameObject& go = f.t.runtime.CreateObject("DrivingInput");
        go.AddComponent<CameraManager>();
        Scene& scene = *f.t.runtime.ActiveScene();
        scene.BeginBuild(); // fields are set before the creation step, as a scene builder does
        system = &scene.CreateObject("Input").AddComponent<CustomInputSystem>();
        system->controllType = type;
        system->_controllType = layout;
        system->arrowKeys = arrows;
        scene.EndBuild();
        Frame();
        Frame();
    }
    void Frame() {
        // Tests set their input before calling Frame, so what they set has to survive NewFrame to
        // be seen by the scene's update that follows.
        input.NewFrame();
        f.t.Frame(0.02);
    }
};

TEST(InputSystem, KeyboardHasNoReverseAndMobileIgnoresTheVerticalAxis) {
    Driving k(InputType::Keyboard);
    k.input.SetAxis("Vertical", -1);
    k.Frame();
    EXPECT_FLOAT_EQ(k.f.car->throttleInput, 0.0f);
    // The keyboard throttle is not proportional: 0.4 on the axis is expected to arrive as full
    // throttle, and the -1 above as 0.
    k.input.SetAxis("Vertical", 0.4f);
    k.input.SetAxis("Horizontal", -0.5f);
    k.Frame();
    EXPECT_FLOAT_EQ(k.f.car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(k.f.car->steerInput, -0.5f);
    k.system->SteerRelease(); // keyboard mode: nothing
    EXPECT_FLOAT_EQ(k.system->steerInput, -0.5f);

    Driving m(InputType::Mobile, CustomMobileInputType::MobileArrows);
    // The two sources disagree on purpose: the on-screen pedal asks for -1 and the vertical axis
    // for 1, and the pedal has to win.
    m.system->ThrottleBackwards();
    m.input.SetAxis("Vertical", 1);
    m.input.SetVirtualAxis("Horizontal", 0.75f);
    m.Frame();
    EXPECT_FLOAT_EQ(m.f.car->throttleInput, -1.0f);
    EXPECT_FLOAT_EQ(m.f.car->steerInput, 0.75f);
    m.system->SteerRelease();
    EXPECT_FLOAT_EQ(m.system->steerInput, 0.0f);
    m.input.KeyDown(Key::Space);
    m.Frame();
    EXPECT_TRUE(m.f.car->handBrake);
}

TEST(InputSystem, PadAndOnScreenButtonHoldTheHandBrake) {
    Driving d(InputType::Keyboard);
    // The lambdas capture nothing, so they convert to the plain function pointer in the table.
    const struct {
        const char* what;
        void (*press)(Input&);
    } cases[] = {
        {"pad A", [](Input& in) { in.GetGamepad().SetButton(GamepadButton::A, true); }},
        {"left trigger", [](Input& in) { in.GetGamepad().SetAxis(GamepadAxis::LeftTrigger, 0.8f); }},
        {"on-screen button", [](Input& in) { in.SetVirtualButton(InputSystem::HandBrakeButton, true); }},
    };
    for (const auto& c : cases) {
        if (!d.input.GetGamepad().IsConnected()) d.input.GetGamepad().Connect("Test pad");
        c.press(d.input);
        d.Frame();
        EXPECT_TRUE(d.f.car->handBrake) << c.what;
        // Everything is let go before the next case, and the brake is checked to be off, so a pass
        // for one control cannot come from the one before it.
        d.input.ReleaseAll();
        d.input.SetVirtualButton(InputSystem::HandBrakeButton, false);
        d.Frame();
        EXPECT_FALSE(d.f.car->handBrake) << c.what;
    }
}

TEST(InputSystem, HandBrakeReversesOnlyFromRest) {
    Driving d(InputType::Mobile);
    // At 5 m/s the call must leave motorInput at 0; once the body is stopped and put to sleep, the
    // same call gives -1, which is reverse.
    d.f.body->SetVelocity({0, 0, 5});
    d.system->HandBrake();
    EXPECT_FLOAT_EQ(d.system->motorInput, 0.0f);
    d.f.body->SetVelocity(Vector3::Zero());
    d.f.body->Sleep();
    d.system->HandBrake();
    EXPECT_FLOAT_EQ(d.system->motorInput, -1.0f);
}

TEST(InputSystem, ControlTypeIsSavedAndOnlyTheArrowsLayoutShowsArrows) {
    struct Case {
        CustomMobileInputType layout;
        bool arrowsShown;
    };
    for (const Case c : {Case{CustomMobileInputType::MobileSteer, false}, Case{CustomMobileInputType::MobileArrows, true},
                         Case{CustomMobileInputType::Keyboard, false}}) {
        Driving d(InputType::Mobile, c.layout);
        // The layout is stored as its enum's integer value, so renumbering the enum would change
        // the meaning of saved choices.
        EXPECT_EQ(d.prefs->GetInt(Vordane::ControlTypeKey), int(c.layout));
        EXPECT_EQ(d.arrows->ActiveSelf(), c.arrowsShown) << int(c.layout);
    }
}

} // namespace
