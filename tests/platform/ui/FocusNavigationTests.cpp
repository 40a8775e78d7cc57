// Keyboard and pad focus: directional moves over a grid, Return / pad A clicks, Escape picks the
// topmost back button, pop-ups take and hand back the focus, lost controls drop it safely.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "UiTestSupport.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/VirtualAxisButton.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// Screen 1920 x 1080, canvas scale 1.
class Focus : public ::testing::Test {
protected:
    UiTest::UiFixture ui{1920, 1080};
    std::map<std::string, int> clicks;

    FocusNavigator& Nav() { return ui.ui->Navigator(); }
    std::string FocusedName() {
        const Selectable* s = Nav().Focused();
        return s ? s->Name() : "";
    }
    Button& AddButton(GameObject& canvas, const std::string& name, Vector2 bottomLeft) {
        Button& b = CreateButton(canvas, name, name);
        RectTransform::Of(b.GetGameObject())->Place({0, 0}, bottomLeft, {200, 100});
        b.onClick.AddCall([this, name] { ++clicks[name]; });
        return b;
    }
    // Rows from the top: "r0c0" is the top-left button, 300 units apart across and 200 down.
    GameObject& Grid(Scene& scene, int rows, int columns, int sortOrder = 0, const std::string& prefix = "r") {
        GameObject& canvas = CreateCanvas(scene, prefix + "Canvas", sortOrder);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                AddButton(canvas, prefix + std::to_string(r) + "c" + std::to_string(c), {100.0f + 300.0f * c, 800.0f - 200.0f * r});
        return canvas;
    }
    void Press(Key key) {
        ui.Frame([&](Input& in) { in.KeyDown(key); });
        ui.Frame([&](Input& in) { in.KeyUp(key); });
    }
    void PadPress(GamepadButton button) {
        ui.Frame([&](Input& in) { in.GetGamepad().SetButton(button, true); });
        ui.Frame([&](Input& in) { in.GetGamepad().SetButton(button, false); });
    }
};

TEST_F(Focus, ArrowsMoveToTheNearestControlInTheirDirection) {
    ui.Load([&](Scene& s) { Grid(s, 3, 3); });
    EXPECT_EQ(Nav().Focused(), nullptr); // nothing until a key is pressed
    struct Move {
        Key key;
        const char* expected;
    };
    const Move moves[] = {
        {Key::Down, "r0c0"},  // the first key shows the ring on the top-left control without moving
        {Key::Right, "r0c1"}, {Key::Right, "r0c2"},
        {Key::Right, "r0c2"}, // at the edge it stays
        {Key::Down, "r1c2"},  {Key::Down, "r2c2"}, {Key::Down, "r2c2"},
        {Key::Left, "r2c1"},  {Key::Up, "r1c1"},   {Key::Left, "r1c0"}, {Key::Up, "r0c0"}, {Key::Up, "r0c0"},
    };
    for (const Move& m : moves) {
        Press(m.key);
        EXPECT_EQ(FocusedName(), m.expected) << "after " << KeyName(m.key);
    }
    EXPECT_TRUE(Nav().RingVisible());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Focus, DPadAndHeldStickRepeatAfterADelay) {
    ui.Load([&](Scene& s) { Grid(s, 1, 5); });
    ui.input.GetGamepad().Connect("pad");
    PadPress(GamepadButton::DPadRight); // shows the ring
    PadPress(GamepadButton::DPadRight);
    EXPECT_EQ(FocusedName(), "r0c1");
    ui.Frame([&](Input& in) { in.GetGamepad().SetAxis(GamepadAxis::LeftX, 0.9f); });
    EXPECT_EQ(FocusedName(), "r0c2");
    ui.Frame([](Input&) {}); // still held: nothing before the delay
    EXPECT_EQ(FocusedName(), "r0c2");
    for (int i = 0; i < 24; ++i) ui.Frame([](Input&) {}); // 0.4 s at 60 Hz
    EXPECT_EQ(FocusedName(), "r0c3");
    ui.Frame([&](Input& in) { in.GetGamepad().SetAxis(GamepadAxis::LeftX, 0.0f); });
    for (int i = 0; i < 60; ++i) ui.Frame([](Input&) {});
    EXPECT_EQ(FocusedName(), "r0c3");
}

TEST_F(Focus, NavigationPassesOverLockedCoveredAndSkippedControls) {
    Button* middle = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = Grid(s, 1, 4);
        middle = canvas.GetTransform().GetChild(1)->GetGameObject().GetComponent<Button>();
        middle->interactable = false;
        canvas.GetTransform().GetChild(2)->GetGameObject().AddComponent<NavigationMark>().skip = true;
        AddButton(canvas, "Hidden", {100, 100}).GetGameObject().SetActive(false);
    });
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(FocusedName(), "r0c3");
    Press(Key::Down); // the inactive one below is not there
    EXPECT_EQ(FocusedName(), "r0c3");
    middle->interactable = true;
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_EQ(FocusedName(), "r0c0") << "the skipped one stays skipped, the unlocked one is reachable";
}

TEST_F(Focus, DrivingScreenAndSkippedPanelsTakeNoFocus) {
    ui.Load([&](Scene& s) {
        // The driving screen: pad A is the hand brake and pad B the horn there, arrows steer.
        GameObject& hud = CreateCanvas(s, "Hud", 0);
        AddButton(hud, "Camera", {100, 800});
        AddButton(hud, "Pause", {400, 800}).GetGameObject().AddComponent<NavigationMark>().back = true;
        RectTransform& pedals = CreateBox(hud, "TouchControls");
        pedals.GetGameObject().AddComponent<VirtualAxisButton>();
        pedals.GetGameObject().SetActive(false); // keyboard layout: hidden, still a driving screen
        // A hint panel above it whose buttons the arrows are told to pass over.
        GameObject& hints = CreateCanvas(s, "Hints", 3);
        RectTransform& panel = CreateBox(hints, "Panel");
        panel.GetGameObject().AddComponent<NavigationMark>().skip = true;
        AddButton(panel.GetGameObject(), "Tip", {0, 0});
    });
    ui.input.GetGamepad().Connect("pad");
    PadPress(GamepadButton::A);
    PadPress(GamepadButton::A);
    Press(Key::Right);
    EXPECT_EQ(Nav().Focused(), nullptr);
    PadPress(GamepadButton::B);
    EXPECT_TRUE(clicks.empty());
    Press(Key::Escape); // the keyboard still pauses
    EXPECT_EQ(clicks["Pause"], 1);
}

TEST_F(Focus, ReturnAndPadAClickTheFocusedControl) {
    ui.Load([&](Scene& s) {
        GameObject& canvas = Grid(s, 2, 2);
        canvas.GetTransform().GetChild(3)->GetGameObject().AddComponent<NavigationMark>().first = true;
    });
    Press(Key::Return); // shows the ring on the marked first control, clicks nothing
    EXPECT_EQ(FocusedName(), "r1c1");
    EXPECT_TRUE(clicks.empty());
    Press(Key::Return);
    EXPECT_EQ(clicks["r1c1"], 1);
    ui.input.GetGamepad().Connect("pad");
    PadPress(GamepadButton::A);
    EXPECT_EQ(clicks["r1c1"], 2);
    Press(Key::Space); // Space is the hand brake, never a click
    EXPECT_EQ(clicks["r1c1"], 2);

    // A pointer press hides the ring; the next key shows it again without clicking.
    ui.Tap({1500, 100});
    EXPECT_FALSE(Nav().RingVisible());
    Press(Key::Return);
    EXPECT_TRUE(Nav().RingVisible());
    EXPECT_EQ(clicks["r1c1"], 2);
    // Mouse and touch keep working beside it, and the keys go on from the control last pressed.
    ui.Tap({150, 850});
    EXPECT_EQ(clicks["r0c0"], 1);
    Press(Key::Right);
    EXPECT_EQ(FocusedName(), "r0c0");
    Press(Key::Right);
    EXPECT_EQ(FocusedName(), "r0c1");
}

TEST_F(Focus, RingIsDrawnAroundTheFocusedControlOnTop) {
    ui.Load([&](Scene& s) { Grid(s, 1, 2); });
    ui.Frame();
    const size_t without = ui.ui->DrawList().Vertices().size();
    Press(Key::Right);
    const auto& vertices = ui.ui->DrawList().Vertices();
    ASSERT_EQ(vertices.size(), without + 8 * 4); // two frames of four bars
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = without; i < vertices.size(); ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
    }
    EXPECT_LT(minX, 100.0f); // around r0c0's box, x 100..300
    EXPECT_GT(maxX, 300.0f);
    EXPECT_LT(maxX, 320.0f);
}

// Around a rounded button the ring is one textured band whose corners are open where a square ring
// would sit; around a square control it stays four bars.
TEST_F(Focus, TheRingFollowsARoundedButtonsCorners) {
    ui.Load([&](Scene& s) { Grid(s, 1, 2); });
    ui.Frame();
    const size_t commands = ui.ui->DrawList().Commands().size();
    Press(Key::Right);
    EXPECT_NEAR(Nav().FocusedCornerRadius(), 28.0f, 0.5f) << "the builder's default corner at scale 1";
    const auto& list = ui.ui->DrawList();
    ASSERT_GT(list.Commands().size(), commands);
    const Texture* band = list.Commands().back().texture;
    ASSERT_NE(band, nullptr) << "a rounded ring is drawn from its band";
    const int size = band->Width();
    const int radius = size / 2;
    EXPECT_EQ(band->GetPixel(0, 0).a, 0) << "the square corner stays clear";
    EXPECT_EQ(band->GetPixel(size - 1, size - 1).a, 0);
    EXPECT_GT(band->GetPixel(radius, 4).a, 200) << "the ring across the middle of a side";
    EXPECT_EQ(band->GetPixel(radius, radius).a, 0) << "the control itself stays uncovered";
    // The curve: the corner pixel at the ring's depth along the diagonal is drawn.
    const int diagonal = int(float(radius) - (float(radius) - 4.0f) / std::sqrt(2.0f));
    EXPECT_GT(band->GetPixel(diagonal, diagonal).a, 100);

    Button& flat = *Nav().Focused()->GetGameObject().GetComponent<Button>();
    flat.GetGameObject().GetComponent<Image>()->sprite = Sprite{};
    ui.Frame();
    EXPECT_EQ(Nav().FocusedCornerRadius(), 0.0f);
    EXPECT_EQ(ui.ui->DrawList().Commands().back().texture, nullptr) << "square: four plain bars";
}

TEST_F(Focus, EscapePressesTheTopmostBackButton) {
    GameObject* popup = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& screen = CreateCanvas(s, "Screen", 0);
        AddButton(screen, "ScreenBack", {100, 100}).GetGameObject().AddComponent<NavigationMark>().back = true;
        AddButton(screen, "Play", {400, 100});
        popup = &CreateCanvas(s, "PopUp", 5);
        AddButton(*popup, "Ok", {800, 500});
        AddButton(*popup, "Cancel", {1100, 500}).GetGameObject().AddComponent<NavigationMark>().back = true;
    });
    Press(Key::Escape);
    EXPECT_EQ(clicks["Cancel"], 1);
    EXPECT_EQ(clicks["ScreenBack"], 0);
    popup->SetActive(false);
    ui.Frame();
    Press(Key::Escape);
    EXPECT_EQ(clicks["ScreenBack"], 1);
    EXPECT_EQ(clicks["Cancel"], 1);

    // A locked back button on top still decides: Escape does nothing rather than reach behind it.
    popup->SetActive(true);
    popup->GetTransform().GetChild(1)->GetGameObject().GetComponent<Button>()->interactable = false;
    ui.Frame();
    ui.input.GetGamepad().Connect("pad");
    PadPress(GamepadButton::B);
    EXPECT_EQ(clicks["ScreenBack"], 1);
    EXPECT_EQ(clicks["Cancel"], 1);
}

TEST_F(Focus, BackButtonCoveredByAPopUpInTheSameCanvasIsNotPressed) {
    GameObject* blocker = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Screen");
        AddButton(canvas, "Back", {100, 100}).GetGameObject().AddComponent<NavigationMark>().back = true;
        Image& dim = CreateImage(canvas, "Dim", Color(0, 0, 0, 0.5f)); // a full-screen modal shade
        blocker = &dim.GetGameObject();
        AddButton(canvas, "Confirm", {800, 500});
    });
    Press(Key::Escape);
    EXPECT_EQ(clicks["Back"], 0);
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_EQ(FocusedName(), "Confirm"); // the covered button is out of reach
    blocker->SetActive(false);
    ui.Frame();
    Press(Key::Escape);
    EXPECT_EQ(clicks["Back"], 1);
}

TEST_F(Focus, PopUpTakesTheFocusAndHandsItBack) {
    GameObject* popup = nullptr;
    ui.Load([&](Scene& s) {
        Grid(s, 1, 3);
        popup = &Grid(s, 1, 2, 5, "p");
        popup->SetActive(false);
    });
    Press(Key::Right);
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(FocusedName(), "r0c2");
    popup->SetActive(true);
    ui.Frame(); // laid out
    ui.Frame();
    EXPECT_EQ(FocusedName(), "p0c0");
    Press(Key::Right);
    Press(Key::Return);
    EXPECT_EQ(clicks["p0c1"], 1);
    popup->SetActive(false);
    ui.Frame();
    EXPECT_EQ(FocusedName(), "r0c2");
    popup->SetActive(true);
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(FocusedName(), "p0c1") << "each screen keeps its own last focus";
}

TEST_F(Focus, FocusedControlDestroyedOrDeactivatedDropsFocusSafely) {
    Button* focused = nullptr;
    ui.Load([&](Scene& s) { Grid(s, 1, 3); });
    Press(Key::Right);
    Press(Key::Right);
    focused = const_cast<Button*>(dynamic_cast<const Button*>(Nav().Focused()));
    ASSERT_NE(focused, nullptr);
    ui.test.runtime.Destroy(focused->GetGameObject());
    ui.Frame(); // freed at this frame's flush; the navigator holds only a handle
    Press(Key::Return);
    EXPECT_EQ(FocusedName(), "r0c0");
    EXPECT_EQ(clicks["r0c0"], 1);

    Selectable* next = Nav().Focused();
    next->GetGameObject().SetActive(false);
    ui.Frame();
    EXPECT_NE(Nav().Focused(), next);
    // Everything gone: no focus, no ring, keys do nothing.
    ui.test.runtime.Destroy(*ui.test.runtime.Find("rCanvas"));
    ui.Frame();
    Press(Key::Left);
    Press(Key::Return);
    EXPECT_EQ(Nav().Focused(), nullptr);
    EXPECT_FALSE(Nav().RingVisible());
}

TEST_F(Focus, FocusedSliderTakesSideKeysAsSteps) {
    Slider* slider = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Canvas");
        slider = &CreateSlider(canvas, "Volume", 0.0f, 1.0f, 0.5f);
        RectTransform::Of(slider->GetGameObject())->Place({0, 0}, {100, 800}, {560, 56});
        AddButton(canvas, "Below", {100, 500});
    });
    Press(Key::Right); // shows the ring on the slider (top-left)
    Press(Key::Right);
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5f);
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_NEAR(slider->Value(), 0.4f, 1e-5f);
    Press(Key::Down);
    EXPECT_EQ(FocusedName(), "Below");
}

} // namespace

namespace {

// The UI service's Pressed is the one hook for a press sound: it hears a tap and a focus confirm
// alike, once each, and nothing for a locked button or for moving the focus.
TEST_F(Focus, EveryPressByPointerOrFocusConfirmRaisesPressedOnce) {
    Button* locked = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = Grid(s, 1, 2);
        locked = &AddButton(canvas, "locked", {100.0f, 300.0f});
        locked->SetInteractable(false);
    });
    int pressed = 0;
    const Connection hook = ui.ui->Pressed.Connect([&] { ++pressed; });
    ui.Frame();
    ui.Tap({200.0f, 850.0f}); // r0c0
    EXPECT_EQ(clicks["r0c0"], 1);
    EXPECT_EQ(pressed, 1);
    Press(Key::Right); // shows the ring: no press
    Press(Key::Right);
    EXPECT_EQ(pressed, 1);
    Press(Key::Return);
    EXPECT_EQ(clicks["r0c1"], 1);
    EXPECT_EQ(pressed, 2);
    ui.Tap({200.0f, 350.0f}); // the locked one
    locked->Click();
    EXPECT_EQ(clicks["locked"], 0);
    EXPECT_EQ(pressed, 2);
}

// A toggle is pressed like a button: a tap and a focus confirm each raise Pressed once; a toggle its
// group keeps on (nothing changes) raises none.
TEST_F(Focus, ATogglesPressesRaisePressedLikeAButtons) {
    Toggle* toggle = nullptr;
    Toggle* held = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Toggles");
        toggle = &CreateToggle(canvas, "Sound", false, "SOUND");
        RectTransform::Of(toggle->GetGameObject())->Place({0, 0}, {100.0f, 800.0f}, {200, 100});
        held = &CreateToggle(canvas, "Held", true, "HELD");
        RectTransform::Of(held->GetGameObject())->Place({0, 0}, {100.0f, 400.0f}, {200, 100});
        auto& group = canvas.AddComponent<ToggleGroup>();
        held->SetGroup(&group);
    });
    int pressed = 0;
    const Connection hook = ui.ui->Pressed.Connect([&] { ++pressed; });
    ui.Frame();
    ui.Tap({200.0f, 850.0f});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(pressed, 1);
    Press(Key::Return); // the tapped toggle has the focus: the first key only shows the ring
    EXPECT_EQ(Nav().Focused(), toggle);
    Press(Key::Return);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(pressed, 2);
    ui.Tap({200.0f, 450.0f}); // kept on by its group: no change, no press
    EXPECT_TRUE(held->IsOn());
    EXPECT_EQ(pressed, 2);
}

} // namespace
