// A game controller drives through the same named axes as the keyboard.
#include <gtest/gtest.h>

#include "Scripts/Game/DrivingAxes.h"
#include "platform/input/Input.h"

namespace {

using namespace Platform;

TEST(DrivingPadAxes, StickSteersTriggersDriveAndTheStickDrivesWhileTheyRest) {
    struct Case {
        const char* what;
        float leftX, leftY, leftTrigger, rightTrigger;
        float horizontal, vertical;
    };
    // In the last row the stick alone would give 1 and the left trigger -1; expecting -1 shows
    // that the trigger replaces the stick, as a sum would give 0.
    const Case cases[] = {
        {"full right, right trigger", 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f},
        {"full left, left trigger backs up", -1.0f, 0.0f, 1.0f, 0.0f, -1.0f, -1.0f},
        {"stick up while the triggers rest", 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
        {"a trigger wins over the stick", 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Input and feed are built anew for each row, so no held key or axis value carries over
        // from the row before.
        Input input;
        GamepadAxisFeed feed(Vordane::DrivingPadAxes());
        Gamepad& pad = input.GetGamepad();
        pad.Connect("pad");
        pad.SetAxis(GamepadAxis::LeftX, c.leftX);
        pad.SetAxis(GamepadAxis::LeftY, c.leftY);
        pad.SetAxis(GamepadAxis::LeftTrigger, c.leftTrigger);
        pad.SetAxis(GamepadAxis::RightTrigger, c.rightTrigger);
        feed.Apply(input);
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), c.vertical);
        // Let go, the keyboard drives again.
        pad.ReleaseAll();
        // Applied a second time so the feed sees the released pad: Horizontal was 1 or -1 in the
        // first two rows and must now read 0, while Vertical has to come from the key.
        feed.Apply(input);
        input.KeyDown(Key::Up);
        EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
        EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    }
}

} // namespace
