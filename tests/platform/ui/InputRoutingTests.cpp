// Hit testing and pointer routing: top-most target, raycast flags, opacity groups, clicks that need
// down and up on the same control, multi-touch holding, the over-a-control query.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/core/Clickable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// Screen 1920 x 1080, canvas scale 1: canvas units are pixels.
class Routing : public ::testing::Test {
protected:
    UiTest::UiFixture ui{1920, 1080};
    int clicksA = 0, clicksB = 0;
    Button* a = nullptr;
    Button* b = nullptr;

    // Button A covers x 100..400, B (drawn later, so on top) covers x 300..600; both y 100..200.
    GameObject& TwoButtons(Scene& scene, int sortOrder = 0) {
        GameObject& canvas = CreateCanvas(scene, "Canvas", sortOrder);
        a = &CreateButton(canvas, "A", "A");
        RectTransform::Of(a->GetGameObject())->Place({0, 0}, {100, 100}, {300, 100});
        b = &CreateButton(canvas, "B", "B");
        RectTransform::Of(b->GetGameObject())->Place({0, 0}, {300, 100}, {300, 100});
        a->onClick.AddCall([this] { ++clicksA; });
        b->onClick.AddCall([this] { ++clicksB; });
        return canvas;
    }
};

TEST_F(Routing, TopMostControlTakesTheClick) {
    ui.Load([&](Scene& s) { TwoButtons(s); });
    ui.Tap({350, 150}); // the overlap
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 1);
    ui.Tap({150, 150}); // A only
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
    ui.Tap({700, 150}); // nothing
    EXPECT_EQ(clicksA + clicksB, 2);
}

TEST_F(Routing, HigherSortOrderCanvasIsOnTop) {
    int overlay = 0;
    ui.Load([&](Scene& s) {
        // Created first but sorted above the buttons' canvas.
        GameObject& top = CreateCanvas(s, "Overlay", 5);
        Button& cover = CreateButton(top, "Cover", "");
        RectTransform::Of(cover.GetGameObject())->Place({0, 0}, {0, 0}, {1000, 1000});
        cover.onClick.AddCall([&] { ++overlay; });
        TwoButtons(s, 0);
    });
    ui.Tap({350, 150});
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(clicksA + clicksB, 0);
    // Draw order follows: the overlay's quads come after the buttons'.
    EXPECT_EQ(ui.ui->Raycast({350, 150})->Name(), "Cover");
}

TEST_F(Routing, RaycastTargetFlagDecidesWhetherAnImageBlocks) {
    Image* decal = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = TwoButtons(s);
        decal = &CreateImage(canvas, "Decal", Color(1, 1, 1, 0.5f));
        RectTransform::Of(decal->GetGameObject())->Place({0, 0}, {0, 0}, {1000, 1000});
    });
    ui.Tap({150, 150});
    EXPECT_EQ(clicksA, 0); // the image on top has no handler but takes the hit
    decal->raycastTarget = false;
    ui.Frame();
    ui.Tap({150, 150});
    EXPECT_EQ(clicksA, 1);
}

TEST_F(Routing, OpacityGroupBlocksByItsFlagNotItsAlpha) {
    OpacityGroup* group = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = TwoButtons(s);
        Image& panel = CreateImage(canvas, "Lock", Color::Black());
        group = &panel.GetGameObject().AddComponent<OpacityGroup>();
    });
    struct Step {
        float alpha;
        bool blocks;
        int expectedClicks;
    } steps[] = {{1.0f, true, 0}, {0.0f, true, 0}, {0.0f, false, 1}, {1.0f, false, 2}};
    for (const Step& step : steps) {
        group->alpha = step.alpha;
        group->blocksRaycasts = step.blocks;
        ui.Frame();
        ui.Tap({150, 150});
        EXPECT_EQ(clicksA, step.expectedClicks) << "alpha " << step.alpha << " blocks " << step.blocks;
        EXPECT_EQ(ui.ui->IsPointerOverControl(0), true); // the button is under the finger either way
    }
}

TEST_F(Routing, ClickNeedsDownAndUpOnTheSameControl) {
    ui.Load([&](Scene& s) { TwoButtons(s); });
    ui.Frame([](Input& in) { in.TouchDown(0, {150, 150}); });
    ui.Frame([](Input& in) { in.TouchMove(0, {500, 150}); });
    ui.Frame([](Input& in) { in.TouchUp(0, {500, 150}); });
    EXPECT_EQ(clicksA + clicksB, 0);

    // Leaving and coming back before the release still clicks.
    ui.Frame([](Input& in) { in.TouchDown(0, {150, 150}); });
    ui.Frame([](Input& in) { in.TouchMove(0, {800, 600}); });
    ui.Frame([](Input& in) { in.TouchMove(0, {160, 150}); });
    ui.Frame([](Input& in) { in.TouchUp(0, {160, 150}); });
    EXPECT_EQ(clicksA, 1);

    // The mouse's left button clicks the same way; a tap within one frame counts too.
    ui.Frame([](Input& in) {
        in.MouseMove({450, 150});
        in.MouseButton(0, true);
    });
    ui.Frame([](Input& in) { in.MouseButton(0, false); });
    ui.Frame([](Input& in) {
        in.TouchDown(3, {450, 150});
        in.TouchUp(3, {450, 150});
    });
    EXPECT_EQ(clicksB, 2);
}

TEST_F(Routing, NonInteractableControlsIgnorePointersAndScripts) {
    OpacityGroup* group = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = TwoButtons(s);
        group = &canvas.AddComponent<OpacityGroup>();
    });
    a->interactable = false;
    ui.Tap({150, 150});
    auto* clickable = dynamic_cast<Clickable*>(a);
    ASSERT_NE(clickable, nullptr);
    EXPECT_FALSE(clickable->IsClickable());
    clickable->Click();
    EXPECT_EQ(clicksA, 0);

    a->interactable = true;
    group->interactable = false; // an enclosing group switches every control off
    EXPECT_FALSE(a->IsClickable());
    EXPECT_FALSE(b->IsClickable());
    group->interactable = true;
    dynamic_cast<Clickable*>(b)->Click();
    EXPECT_EQ(clicksB, 1);
}

TEST_F(Routing, TwoFingersHoldTwoControlsAtOnce) {
    PointerTrigger* gasTrigger = nullptr;
    int gasDown = 0, gasUp = 0;
    Button* steer = nullptr;
    Button* gas = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Hud");
        steer = &CreateIconButton(canvas, "SteerLeft", Icon::ArrowLeft);
        RectTransform::Of(steer->GetGameObject())->Place({0, 0}, {50, 50}, {200, 200});
        gas = &CreateIconButton(canvas, "Gas", Icon::ArrowUp);
        RectTransform::Of(gas->GetGameObject())->Place({1, 0}, {-50, 50}, {200, 200});
        gasTrigger = &gas->GetGameObject().AddComponent<PointerTrigger>();
        gasTrigger->onPointerDown.AddCall([&] { ++gasDown; });
        gasTrigger->onPointerUp.AddCall([&] { ++gasUp; });
    });
    ui.Frame([](Input& in) {
        in.TouchDown(0, {150, 150});
        in.TouchDown(1, {1770, 150});
    });
    EXPECT_TRUE(steer->IsHeld());
    EXPECT_TRUE(gas->IsHeld());
    EXPECT_TRUE(gasTrigger->IsHeld());
    EXPECT_EQ(gasDown, 1);
    EXPECT_EQ(steer->State(), SelectionState::Pressed);

    // Sliding the steering finger around keeps both held; lifting the gas finger frees only gas.
    ui.Frame([](Input& in) { in.TouchMove(0, {170, 160}); });
    ui.Frame([](Input& in) { in.TouchUp(1, {1770, 150}); });
    EXPECT_TRUE(steer->IsHeld());
    EXPECT_FALSE(gas->IsHeld());
    EXPECT_EQ(gasUp, 1);

    // A hidden pedal lets go of its holder.
    gas->GetGameObject().SetActive(false);
    ui.Frame([](Input& in) { in.TouchDown(2, {1770, 150}); });
    EXPECT_EQ(gasDown, 1);
    ui.Frame([](Input& in) { in.TouchUp(0, {170, 160}); });
    EXPECT_FALSE(steer->IsHeld());
}

// A draggable panel (a car carousel) around a button: a drag past the threshold belongs to the
// panel and cancels the button's press; a tap still clicks the button.
struct DragCounter : Component, DragHandler {
    int begins = 0, drags = 0, ends = 0;
    Vector2 last;
    void OnBeginDrag(const PointerEvent&) override { ++begins; }
    void OnDrag(const PointerEvent& e) override {
        ++drags;
        last = e.position;
    }
    void OnEndDrag(const PointerEvent&) override { ++ends; }
};

TEST_F(Routing, DragPastTheThresholdTakesThePointerFromAButton) {
    DragCounter* strip = nullptr;
    Button* item = nullptr;
    int clicks = 0;
    ui.Load([&](Scene& s) {
        Image& panel = CreateImage(CreateCanvas(s, "Canvas"), "Strip", Color::White());
        RectTransform::Of(panel.GetGameObject())->Place({0, 0}, {0, 0}, {1000, 400});
        strip = &panel.GetGameObject().AddComponent<DragCounter>();
        item = &CreateButton(panel.GetGameObject(), "Car", "Car");
        item->onClick.AddCall([&] { ++clicks; });
    });
    const Vector2 centre{500, 200};
    ui.Frame([&](Input& in) { in.TouchDown(0, centre); });
    ui.Frame([&](Input& in) { in.TouchMove(0, centre + Vector2(6, 0)); }); // under the threshold
    EXPECT_EQ(strip->begins, 0);
    EXPECT_TRUE(item->IsHeld());
    ui.Frame([&](Input& in) { in.TouchMove(0, centre + Vector2(40, 0)); });
    ui.Frame([&](Input& in) { in.TouchMove(0, centre + Vector2(80, 5)); });
    EXPECT_EQ(strip->begins, 1);
    EXPECT_EQ(strip->drags, 2);
    EXPECT_FALSE(item->IsHeld());
    ui.Frame([&](Input& in) { in.TouchUp(0, centre + Vector2(80, 5)); });
    EXPECT_EQ(strip->ends, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(strip->last == centre + Vector2(80, 5));

    ui.Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(strip->begins, 1);
}

TEST_F(Routing, PointerOverControlQuery) {
    ui.Load([&](Scene& s) { TwoButtons(s); });
    ui.Frame([](Input& in) {
        in.TouchDown(0, {150, 150});
        in.TouchDown(1, {1000, 800});
        in.MouseMove({450, 150});
    });
    EXPECT_TRUE(ui.ui->IsPointerOverControl(0));
    EXPECT_FALSE(ui.ui->IsPointerOverControl(1));
    EXPECT_FALSE(ui.ui->IsPointerOverControl(7)); // no such finger
    EXPECT_TRUE(ui.ui->IsPointerOverControl(MousePointerId));
    EXPECT_EQ(ui.ui->PressedObject(0), &a->GetGameObject());
    // The mouse that moved onto B highlights it; touches never hover.
    EXPECT_TRUE(b->IsHovered());
    EXPECT_FALSE(a->IsHovered());
}

} // namespace
