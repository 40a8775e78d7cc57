// SDL events into input: keys by name, mouse as touch 0, fingers, focus, the game controller and the
// named axes it is bound to; a real click reaching a button once.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/input/SdlEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiTestSupport.h"

namespace {

using namespace Platform;

// Fixture that turns a few arguments into SDL events and passes them straight to Handle, so no
// event queue is pumped. Nothing here advances the input frame: presses and releases stay visible
// until a test calls NewFrame itself, which is what separates "went down this frame" from "is
// held".
class SdlEventsTest : public ::testing::Test {
protected:
    // Declaration order matters from here on: the runtime is built from the clock and the events
    // from the input, so each must come after what it is given.
    ManualClock clock;
    Runtime runtime{clock}; // holds the screen size
    Input input;
    // Two axes are bound, both to the left stick; "Horizontal" is left out so that a test can
    // check an unbound axis stays at zero.
    SdlEvents events{input, nullptr, {{"Steer", {{GamepadAxis::LeftX}}}, {"Throttle", {{GamepadAxis::LeftY}}}}};

    // The expected positions below depend on this size: the height flips y to count from the
    // bottom, and both sides scale the fingers' 0..1 coordinates.
    void SetUp() override { Screen::SetSize(800, 600); }

    void Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        events.Handle(e);
    }
    // SDL_Event is a union, so only the member that belongs to the type may be filled in: motion
    // for a move, button for a press or release. The button's state field stays zero even for a
    // press, so the direction is carried by the type alone.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        events.Handle(e);
    }
    // SDL gives finger positions as fractions of the window from its top left corner, not as
    // pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        events.Handle(e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        events.Handle(e);
    }
    // One parameter serves as axis or button index, depending on the type; value matters only for
    // axis motion and must fit in 16 signed bits.
    void Pad(Uint32 type, Uint8 which, int value) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_CONTROLLERAXISMOTION) {
            e.caxis.axis = which;
            e.caxis.value = Sint16(value);
        } else {
            e.cbutton.button = which;
        }
        events.Handle(e);
    }
};

TEST_F(SdlEventsTest, KeysArriveByTheirSdlNamesAndRepeatsAreDropped) {
    Key(SDLK_UP, true);
    Key(SDLK_SPACE, true);
    Key(SDLK_c, true);
    Key(SDLK_LSHIFT, true);
    Key(SDLK_F13, true); // not a key the game knows
    EXPECT_TRUE(input.GetKeyDown(Platform::Key::Up));
    EXPECT_TRUE(input.GetKey(Platform::Key::Space));
    EXPECT_TRUE(input.GetKey(Platform::Key::C));
    EXPECT_TRUE(input.GetKey(Platform::Key::LeftShift));
    // The new frame ends the first press's down edge, so a GetKeyDown after it could only come
    // from the repeat.
    input.NewFrame();
    Key(SDLK_UP, true, true);
    EXPECT_FALSE(input.GetKeyDown(Platform::Key::Up));
    Key(SDLK_UP, false);
    EXPECT_TRUE(input.GetKeyUp(Platform::Key::Up));
}

// A tap whose down and up arrive in one pump (a quick press on a loaded machine) is still a press.
TEST_F(SdlEventsTest, AKeyDownAndUpInOnePumpIsStillAPress) {
    Key(SDLK_RETURN, true);
    Key(SDLK_RETURN, false);
    EXPECT_TRUE(input.GetKeyDown(Platform::Key::Return));
    EXPECT_TRUE(input.GetKeyUp(Platform::Key::Return));
    EXPECT_FALSE(input.GetKey(Platform::Key::Return));
}

TEST_F(SdlEventsTest, TheLeftMouseButtonIsTouchZeroInPixelsFromTheBottom) {
    Mouse(SDL_MOUSEMOTION, 100, 50);
    // A pixel counts by its centre: x is 100 + 0.5, and y is 600 - 50 - 0.5 = 549.5 from the
    // bottom.
    EXPECT_TRUE(input.MousePosition() == Vector2(100.5f, 549.5f));
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    input.NewFrame();
    Mouse(SDL_MOUSEMOTION, 120, 50);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.x, 20.0f, 1e-4f);
    Mouse(SDL_MOUSEBUTTONUP, 120, 50);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch stays listed for the rest of its frame; without this step the count below
    // would not be zero.
    input.NewFrame();
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_EQ(input.TouchCount(), 0); // only the left button touches
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID); // an echo of a finger
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlEventsTest, FingersBecomeTouchesWithTheLowestFreeIds) {
    Finger(SDL_FINGERDOWN, 900, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 901, 0.75f, 0.0f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // 0.25 * 800 = 200 and (1 - 0.5) * 600 = 300; the second finger, at the very top, gives 0.75 *
    // 800 = 600 and y = 600.
    EXPECT_TRUE(input.GetTouch(0).position == Vector2(200, 300));
    EXPECT_TRUE(input.GetTouch(1).position == Vector2(600, 600));
    Finger(SDL_FINGERUP, 900, 0.25f, 0.5f);
    // Finger 900's id is free again only after the frame it lifted in. Finger 901 then moves up to
    // index 0 but keeps id 1, so the newcomer sits at index 1 with id 0: index and finger id are
    // not the same thing.
    input.NewFrame();
    Finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f); // never went down: ignored
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 0); // 0 was free again
}

TEST_F(SdlEventsTest, LosingFocusReleasesEverythingAndWindowStateIsTracked) {
    Key(SDLK_LEFT, true);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    // No device event is sent in these tests, so the pad is connected by hand.
    input.GetGamepad().Connect("pad");
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 0);
    // Puts the presses in an earlier frame, so the releases checked below come from the focus loss
    // alone.
    input.NewFrame();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(events.HasFocus());
    EXPECT_TRUE(input.GetKeyUp(Platform::Key::Left));
    EXPECT_FALSE(input.GetKey(Platform::Key::Left));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetGamepad().GetButtonUp(GamepadButton::A));
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(events.HasFocus());
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(events.IsMinimized());
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(events.IsMinimized());
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    // Reading the resize flag also clears it, so one size change is reported once.
    EXPECT_TRUE(events.TakeResized());
    EXPECT_FALSE(events.TakeResized());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events.Handle(quit);
    EXPECT_TRUE(events.QuitRequested());
}

TEST_F(SdlEventsTest, TheControllerDrivesButtonsAndHoldsItsBoundAxesWhileOffCentre) {
    input.GetGamepad().Connect("pad");
    // Integer division gives 16383, a hair under half of 32767, hence the wider tolerance on this
    // axis below.
    Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767 / 2);
    Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, -32767); // pushed up
    Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, 0);
    // Pad events change only the pad; the named axes follow when this call copies them over, so it
    // must come after the events.
    events.ApplyGamepadAxes();
    const Gamepad& pad = input.GetGamepad();
    // Travel beyond the dead zone is stretched back to the full range, so the value starts from
    // zero at the zone's edge and still reaches 1.
    EXPECT_NEAR(pad.GetAxis("leftx"), (0.5f - Gamepad::DeadZone) / (1.0f - Gamepad::DeadZone), 1e-3f);
    EXPECT_NEAR(pad.GetAxis(GamepadAxis::LeftY), 1.0f, 1e-4f);
    EXPECT_NEAR(pad.GetAxis(GamepadAxis::LeftTrigger), 1.0f, 1e-4f);
    EXPECT_TRUE(pad.GetButtonDown("start"));
    EXPECT_NEAR(input.GetAxis("Steer"), pad.GetAxis("leftx"), 1e-6f);
    EXPECT_NEAR(input.GetAxis("Throttle"), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f); // not bound here
    // Back to centre: the bound axes are let go.
    Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 1000); // inside the dead zone
    Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, 0);
    events.ApplyGamepadAxes();
    // 1000 / 32767 is about 0.03, which the dead zone turns into exactly zero, so the axis counts
    // as centred.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Steer"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Throttle"), 0.0f);
    input.NewFrame();
    // No button-up was sent, so only the down edge ends with the frame while the button stays
    // held.
    EXPECT_FALSE(pad.GetButtonDown(GamepadButton::Start));
    EXPECT_TRUE(pad.GetButton(GamepadButton::Start));
    EXPECT_EQ(GamepadButtonFromName("LeftShoulder"), GamepadButton::LeftShoulder);
    EXPECT_FALSE(GamepadAxisFromName("wheel").has_value());
}

// The events SDL delivers for one press in a desktop window (motion, then the left button's down and
// up from the real mouse), and for a finger on a touch screen (the finger, then SDL's mouse echo).
TEST(SdlEventsClick, OnePressIsOneClickOnAButton) {
    struct Case {
        const char* what;
        bool finger;
        bool oneFrame; // down and up between two frames
    };
    for (const Case c : {Case{"mouse", false, false}, Case{"quick mouse", false, true}, Case{"finger", true, false},
                         Case{"quick finger", true, true}}) {
        SCOPED_TRACE(c.what);
        // Each case gets its own UI, input and click count, so no touch or click carries over from
        // the one before.
        UiTest::UiFixture ui{1920, 1080}; // canvas units are pixels
        SdlEvents events{ui.input, nullptr, {}};
        int clicks = 0;
        ui.Load([&](Scene& s) {
            GameObject& canvas = Ui::CreateCanvas(s, "Canvas", 0);
            Ui::Button& b = Ui::CreateButton(canvas, "Right", ">");
            Ui::RectTransform::Of(b.GetGameObject())->Place({0, 0}, {100, 100}, {200, 100}); // y 100..200 from the bottom
            b.onClick.AddCall([&] { ++clicks; });
        });
        ui.Frame();
        auto send = [&](Uint32 type, bool press) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_FINGERDOWN || type == SDL_FINGERUP) {
                e.tfinger.fingerId = 7;
                e.tfinger.x = 200.0f / 1920.0f;
                // 150 pixels up from the bottom, halfway up the button. The mouse events hit the
                // same height with y = 930, since 1080 - 930 = 150.
                e.tfinger.y = 1.0f - 150.0f / 1080.0f;
            } else if (type == SDL_MOUSEMOTION) {
                e.motion.x = 200;
                e.motion.y = 930;
                e.motion.which = c.finger ? SDL_TOUCH_MOUSEID : 0;
            } else {
                e.button.x = 200;
                e.button.y = 930;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = press ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.which = c.finger ? SDL_TOUCH_MOUSEID : 0;
            }
            events.Handle(e);
        };
        // For a finger, the mouse events that follow carry SDL_TOUCH_MOUSEID. They must go in as
        // well, because the case checks that the echo does not add a second click.
        auto press = [&] {
            if (c.finger) send(SDL_FINGERDOWN, true);
            send(SDL_MOUSEMOTION, true);
            send(SDL_MOUSEBUTTONDOWN, true);
        };
        auto release = [&] {
            if (c.finger) send(SDL_FINGERUP, false);
            send(SDL_MOUSEBUTTONUP, false);
        };
        if (c.oneFrame) {
            // The comma keeps the order, press before release, with no frame between them.
            ui.Frame([&](Input&) { press(), release(); });
        } else {
            ui.Frame([&](Input&) { press(); });
            ui.Frame([&](Input&) { release(); });
        }
        // Two more frames without input give a late or doubled click time to show up before the
        // count is checked.
        ui.Frame();
        ui.Frame();
        EXPECT_EQ(clicks, 1);
    }
}

} // namespace
