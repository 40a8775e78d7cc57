/*
 * Parses small input scripts from text and plays them into an Input object, with no game binary
 * involved. Parsing sorts events by time and skips bad lines while counting them; ApplyDue then
 * hands over what has come due at the time it is given. NewFrame has to run before each ApplyDue,
 * because presses and releases are reported for one frame only.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "support/TestRuntime.h"

namespace {

using Vordane::App::InputScript;
using Vordane::App::ScriptEvent;
using Type = ScriptEvent::Type;

TEST(InputScript, ReadsEveryEventKindAndSkipsBadLines) {
    TestSupport::LogCapture log;
    int errors = 0;
    const InputScript script = InputScript::Parse(
        "# a comment\n"
        "\n"
        "1.5 key up Space\n"
        "0 key down Up\n"
        "0.25 axis Horizontal -0.5\n"
        "2 touch down 1 100 200\r\n"
        "2 touch move 1 110 200\n"
        "2 touch up 1 120 200\n"
        "3 click \"Play Button\"\n"
        "4 key down \"Left Shift\"\n"
        "x key down Up\n"         // bad time
        "1 key press Up\n"        // bad verb
        "1 key down Hyper\n"      // unknown key
        "1 axis Vertical lots\n"  // bad value
        "1 jump\n"                // unknown event
        "1 click \"unterminated\n",
        &errors);
    // Each bad line counts once and logs once; the comment and the blank line count as neither
    // errors nor events.
    EXPECT_EQ(errors, 6);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 6);
    const auto& e = script.Events();
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].type, Type::KeyDown);
    EXPECT_EQ(e[0].key, Platform::Key::Up);
    EXPECT_EQ(e[1].type, Type::Axis);
    EXPECT_FLOAT_EQ(e[1].value, -0.5f);
    EXPECT_EQ(e[2].type, Type::KeyUp); // sorted by time
    // This line ends in \r\n in the script, so a carriage return must not spoil the last number.
    EXPECT_EQ(e[3].type, Type::TouchDown);
    EXPECT_EQ(e[4].type, Type::TouchMove);
    EXPECT_EQ(e[5].type, Type::TouchUp); // same time: written order kept
    EXPECT_EQ(e[6].name, "Play Button");
    EXPECT_EQ(e[7].key, Platform::Key::LeftShift);
}

TEST(InputScript, AppliesEventsWhenTheirTimeComes) {
    TestSupport::TestRuntime t;
    Platform::Input input;
    InputScript script = InputScript::Parse("0 key down Up\n0.5 key up Up\n0.5 axis Vertical 0.25\n");
    input.NewFrame();
    script.ApplyDue(0.1, input, t.runtime);
    EXPECT_TRUE(input.GetKeyDown(Platform::Key::Up));
    // The held Up key alone drives the axis to 1.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    input.NewFrame();
    input.ReleaseAll(); // the window lost focus: the script still holds its key
    script.ApplyDue(0.4, input, t.runtime);
    EXPECT_TRUE(input.GetKey(Platform::Key::Up));
    input.NewFrame();
    // An event at exactly the given time is due, so both 0.5 entries apply in this one call.
    script.ApplyDue(0.5, input, t.runtime);
    EXPECT_TRUE(input.GetKeyUp(Platform::Key::Up));
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.25f);
    EXPECT_TRUE(script.Finished());
}

} // namespace
