// On-screen driving controls feeding virtual axes: arrow buttons that ramp and share an axis, and a
// steering wheel turned by dragging around its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/VirtualAxisButton.h"
#include "platform/ui/VirtualSteeringWheel.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// Screen 1920 x 1080, canvas scale 1. Left arrow x 100..300, right arrow x 400..600, y 100..300.
class Arrows : public ::testing::Test {
protected:
    UiTest::UiFixture ui{1920, 1080};
    VirtualAxisButton* left = nullptr;
    VirtualAxisButton* right = nullptr;

    // Takes the fixture as a parameter so a test can lay out the same pair in a second runtime.
    // The pointers it fills refer to components added to that fixture's scene.
    static void PlaceArrows(UiTest::UiFixture& into, VirtualAxisButton*& leftOut, VirtualAxisButton*& rightOut) {
        into.Load([&](Scene& s) {
            GameObject& canvas = CreateCanvas(s, "Canvas");
            // Each tuple carries the address of an output pointer, so the loop body can write the
            // new button straight back to the caller.
            for (auto [name, x, value, out] :
                 {std::tuple{"Left", 100.0f, -1.0f, &leftOut}, std::tuple{"Right", 400.0f, 1.0f, &rightOut}}) {
                Image& image = CreateImage(canvas, name, Color::White());
                RectTransform::Of(image.GetGameObject())->Place({0, 0}, {x, 100}, {200, 200});
                *out = &image.GetGameObject().AddComponent<VirtualAxisButton>();
                (*out)->value = value;
            }
        });
    }
    void SetUp() override { PlaceArrows(ui, left, right); }
    // PlaceArrows sets no axis name, so this relies on the buttons driving "Horizontal" by
    // default.
    float Axis() const { return ui.input.GetVirtualAxis("Horizontal"); }
};

TEST_F(Arrows, HoldRampsToFullAndReleaseReturnsToZero) {
    ui.Frame([](Input& in) { in.TouchDown(0, {200, 200}); });
    const float first = Axis();
    // Strictly between -1 and 0: the ramp has to start in the press frame itself without jumping
    // to full.
    EXPECT_GT(first, 0.0f - 1.0f);
    EXPECT_LT(first, 0.0f);
    // Runs frames with no new touch events, so finger 0 stays down. At 6 units/s the 0.5 s would
    // cover 3 units, so the value must also stop at -1.
    ui.test.Frames(30); // half a second at 6 units/s
    EXPECT_FLOAT_EQ(Axis(), -1.0f);
    ui.Frame([](Input& in) { in.TouchUp(0, {200, 200}); });
    ui.test.Frames(30);
    EXPECT_FLOAT_EQ(Axis(), 0.0f);
}

TEST_F(Arrows, BothArrowsHeldCancelAndOneReleasedLeavesTheOther) {
    ui.Frame([](Input& in) {
        // Separate finger ids let both arrows be held at once; their values add up to -1 + 1 = 0.
        in.TouchDown(0, {200, 200});
        in.TouchDown(1, {500, 200});
    });
    ui.test.Frames(30);
    EXPECT_FLOAT_EQ(Axis(), 0.0f);
    ui.Frame([](Input& in) { in.TouchUp(0, {200, 200}); });
    ui.test.Frames(30);
    EXPECT_FLOAT_EQ(Axis(), 1.0f);
}

TEST_F(Arrows, HidingAHeldArrowReleasesItsAxis) {
    ui.Frame([](Input& in) { in.TouchDown(0, {500, 200}); });
    ui.test.Frames(30);
    ASSERT_FLOAT_EQ(Axis(), 1.0f);
    // The finger is still down here. One frame of ramping would only bring 1.0 down to about 0.9,
    // so the exact zero below needs the contribution dropped at once.
    right->GetGameObject().SetActive(false);
    ui.Frame();
    EXPECT_FLOAT_EQ(Axis(), 0.0f);
}

TEST_F(Arrows, AnotherRuntimesHeldArrowAddsNothingToThisAxis) {
    UiTest::UiFixture other{1920, 1080};
    VirtualAxisButton* otherLeft = nullptr;
    VirtualAxisButton* otherRight = nullptr;
    PlaceArrows(other, otherLeft, otherRight);
    other.Frame([](Input& in) { in.TouchDown(0, {500, 200}); });
    other.test.Frames(30);
    ASSERT_FLOAT_EQ(other.input.GetVirtualAxis("Horizontal"), 1.0f);
    ui.Frame([](Input& in) { in.TouchDown(0, {200, 200}); });
    ui.test.Frames(30);
    // If held arrows were shared between runtimes, the sum here would be -1 + 1 = 0.
    EXPECT_FLOAT_EQ(Axis(), -1.0f) << "the other runtime's right arrow cancels this left one";
    EXPECT_FLOAT_EQ(other.input.GetVirtualAxis("Horizontal"), 1.0f);
}

// A 400 x 400 wheel centred at (960, 540).
class Wheel : public ::testing::Test {
protected:
    UiTest::UiFixture ui{1920, 1080};
    VirtualSteeringWheel* wheel = nullptr;

    void SetUp() override {
        ui.Load([&](Scene& s) {
            GameObject& canvas = CreateCanvas(s, "Canvas");
            Image& image = CreateImage(canvas, "Wheel", Color::White());
            RectTransform::Of(image.GetGameObject())->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
            wheel = &image.GetGameObject().AddComponent<VirtualSteeringWheel>();
            wheel->maxAngle = 90.0f;
        });
    }
    float Axis() const { return ui.input.GetVirtualAxis("Horizontal"); }
    // Grab at the top of the rim and drag round to `degrees` clockwise from the top, in steps.
    void DragClockwise(float degrees) {
        // 180 above the centre, inside the wheel's half-height of 200. The finger is left down, so
        // a test that wants a release must send it.
        ui.Frame([](Input& in) { in.TouchDown(0, {960, 720}); });
        for (int step = 1; step <= 10; ++step) {
            // Mathematical angles grow anticlockwise from the right, so the top is 90 and
            // clockwise turns subtract. For 45 degrees the last step is at 45, about (1087, 667);
            // for -150 each step turns 15 degrees the other way.
            const float a = (90.0f - degrees * float(step) / 10.0f) * Math::Deg2Rad;
            const Vector2 at(960 + 180 * std::cos(a), 540 + 180 * std::sin(a));
            ui.Frame([&](Input& in) { in.TouchMove(0, at); });
        }
    }
};

TEST_F(Wheel, TurningClockwiseSteersRightInProportion) {
    DragClockwise(45.0f);
    EXPECT_NEAR(wheel->Angle(), 45.0f, 1.0f);
    // 45 degrees out of a maxAngle of 90 gives half the axis.
    EXPECT_NEAR(Axis(), 0.5f, 0.02f);
}

TEST_F(Wheel, TurnIsClampedAtFullLockAndSpringsBackOnRelease) {
    DragClockwise(-150.0f); // anticlockwise, past the 90-degree lock
    EXPECT_FLOAT_EQ(wheel->Angle(), -90.0f);
    EXPECT_FLOAT_EQ(Axis(), -1.0f);
    ui.Frame([](Input& in) { in.TouchUp(0, {960, 720}); });
    // That is enough for 240 degrees, well over the 90 needed, so the wheel must stop at the
    // centre and not swing past it.
    ui.test.Frames(30); // 0.5 s at 480 deg/s
    EXPECT_FLOAT_EQ(wheel->Angle(), 0.0f);
    EXPECT_FLOAT_EQ(Axis(), 0.0f);
}

} // namespace
