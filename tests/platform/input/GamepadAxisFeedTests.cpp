// A game controller holding named axes from the bindings it is given.
#include <gtest/gtest.h>

#include "platform/input/GamepadAxisFeed.h"
#include "platform/input/Input.h"

namespace {

using namespace Platform;

TEST(GamepadAxisFeed, TheFirstOffCentreSourceHoldsTheAxisUntilItCentres) {
    Input input;
    Gamepad& pad = input.GetGamepad();
    GamepadAxisFeed feed({{"Throttle", {{GamepadAxis::RightTrigger, GamepadAxis::LeftTrigger}, {GamepadAxis::LeftY}}},
                          {"Look", {{GamepadAxis::RightX}}}});
    pad.Connect("pad");
    struct Step {
        const char* what;
        float rightTrigger, leftTrigger, leftY;
        float throttle;
    };
    const Step steps[] = {
        {"stick alone", 0.0f, 0.0f, 0.6f, (0.6f - Gamepad::DeadZone) / (1.0f - Gamepad::DeadZone)},
        {"a trigger wins over the stick", 0.0f, 1.0f, 0.6f, -1.0f},
        {"triggers that cancel fall to the stick", 1.0f, 1.0f, -1.0f, -1.0f},
        {"right trigger", 1.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        pad.SetAxis(GamepadAxis::RightTrigger, s.rightTrigger);
        pad.SetAxis(GamepadAxis::LeftTrigger, s.leftTrigger);
        pad.SetAxis(GamepadAxis::LeftY, s.leftY);
        feed.Apply(input);
        EXPECT_NEAR(input.GetAxisRaw("Throttle"), s.throttle, 1e-5f);
    }

    // An axis the pad never moved stays with whoever set it; one the pad held is let go once centred.
    input.SetAxis("Look", 0.5f);
    pad.SetAxis(GamepadAxis::RightTrigger, 0.0f);
    feed.Apply(input);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Throttle"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Look"), 0.5f);
    input.SetAxis("Throttle", 0.25f); // a script's value, after the pad let go
    feed.Apply(input);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Throttle"), 0.25f);

    // A pad that goes away lets go of what it held.
    pad.SetAxis(GamepadAxis::RightX, -1.0f);
    feed.Apply(input);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Look"), -1.0f);
    pad.Disconnect();
    feed.Apply(input);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Look"), 0.0f);
}

} // namespace
