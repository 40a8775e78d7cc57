// Sliders dragged by pointer and set by code; toggles, their checkmark and groups.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBuilder.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// A 560 x 56 slider with its bottom-left corner at (100, 100) on a 1:1 canvas; the handle's centre
// travels from x = 128 to x = 632.
class SliderTest : public ::testing::Test {
protected:
    static constexpr float Left = 128.0f, Right = 632.0f, Y = 128.0f;
    UiTest::UiFixture ui{1920, 1080};
    Slider* slider = nullptr;
    std::vector<float> seen;
    int codeEvents = 0;

    void Build(float min, float max, float value, bool whole) {
        ui.Load([&](Scene& s) {
            slider = &CreateSlider(CreateCanvas(s, "Canvas"), "Hue", min, max, value);
            RectTransform::Of(slider->GetGameObject())->Place({0, 0}, {100, 100}, {560, 56});
            slider->SetWholeNumbers(whole);
            slider->onValueChanged.AddCall([this](float v) { seen.push_back(v); });
        });
        connection_ = slider->ValueChanged.Connect([this](float) { ++codeEvents; });
    }

    // Press at `from`, move in `steps` equal steps to `to`, release there.
    void Drag(float from, float to, int steps) {
        ui.Frame([&](Input& in) { in.TouchDown(0, {from, Y}); });
        for (int i = 1; i <= steps; ++i) {
            const float x = from + (to - from) * float(i) / float(steps);
            ui.Frame([&](Input& in) { in.TouchMove(0, {x, Y}); });
        }
        ui.Frame([&](Input& in) { in.TouchUp(0, {to, Y}); });
    }

private:
    Connection connection_;
};

TEST_F(SliderTest, DragFromOneEndToTheOther) {
    Build(0.0f, 1.0f, 0.0f, false);
    Drag(Left, Right, 8);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    // Pressing at the start changes nothing; each of the 8 moves raises exactly one change.
    ASSERT_EQ(seen.size(), 8u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], float(i + 1) / 8.0f, 1e-4f);
    EXPECT_EQ(codeEvents, 8);

    // The handle followed: its centre is over the end of the travel.
    ui.Frame();
    const RectTransform& handle = *slider->handleRect.Get();
    EXPECT_NEAR(handle.ScreenRect().Center().x, Right, 1e-3f);

    // Dragging past the far end clamps; the value does not change, so nothing is raised.
    Drag(Right, Right + 300.0f, 3);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(SliderTest, WholeNumbersStepAndRaiseOncePerStep) {
    Build(0.0f, 5.0f, 0.0f, true);
    Drag(Left, Right, 20);
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 4, 5}));
    Drag(Right, Left, 20);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(SliderTest, PressingOnTheTrackJumpsAndCodeChangesAreClamped) {
    Build(10.0f, 50.0f, 10.0f, false);
    ui.Tap({(Left + Right) * 0.5f, Y});
    EXPECT_NEAR(slider->Value(), 30.0f, 1e-3f);
    EXPECT_EQ(seen.size(), 1u);

    slider->SetValue(80.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 50.0f);
    slider->SetValue(50.0f); // no real change
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f); // not a number falls back to the minimum
    slider->SetValueWithoutNotify(20.0f);
    EXPECT_EQ(seen, (std::vector<float>{30.0f, 50.0f, 10.0f}));

    // A non-interactable slider ignores the pointer.
    slider->interactable = false;
    Drag(Left, Right, 4);
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f);
}

class ToggleTest : public ::testing::Test {
protected:
    UiTest::UiFixture ui{1920, 1080};
};

TEST_F(ToggleTest, ClickFlipsAndTheCheckmarkFades) {
    Toggle* neon = nullptr;
    std::vector<bool> changes;
    ui.Load([&](Scene& s) {
        neon = &CreateToggle(CreateCanvas(s, "Canvas"), "Neon", false, "Neon");
        RectTransform::Of(neon->GetGameObject())->Place({0, 0}, {100, 100}, {400, 64});
        neon->onValueChanged.AddCall([&](bool on) { changes.push_back(on); });
    });
    Graphic* check = neon->checkmark.Get();
    EXPECT_FLOAT_EQ(check->FadeAlpha(), 0.0f); // shown as off from the first frame
    ui.Tap({300, 132});                        // on the label: part of the control
    EXPECT_TRUE(neon->IsOn());
    ui.test.Frames(10);
    EXPECT_FLOAT_EQ(check->FadeAlpha(), 1.0f);
    dynamic_cast<Clickable*>(neon)->Click();
    EXPECT_FALSE(neon->IsOn());
    neon->SetIsOn(false); // already off
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    Toggle* t[3] = {};
    ToggleGroup* group = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Canvas");
        group = &canvas.AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            t[i] = &CreateToggle(canvas, "Option" + std::to_string(i), i == 0, "Option");
            t[i]->SetGroup(group);
        }
    });
    t[1]->Click();
    EXPECT_FALSE(t[0]->IsOn());
    EXPECT_TRUE(t[1]->IsOn());
    t[1]->Click(); // switching the only one off is not allowed
    EXPECT_TRUE(t[1]->IsOn());
    group->allowSwitchOff = true;
    t[1]->Click();
    EXPECT_EQ(group->ActiveToggle(), nullptr);
    t[2]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggle(), t[2]);
}

} // namespace
