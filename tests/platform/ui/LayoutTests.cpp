// Rect layout: anchors, pivots, offsets and nesting at two screen sizes; canvas scaling; the
// Transform mirror.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// Non-fatal checks, so one wrong edge doesn't hide the other three and a table loop runs on to its
// next row; the label tells the rows apart.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// One table row. The expected rects are screen pixels with the origin at the bottom left, while
// the builders work in canvas units, so the first column is halved.
struct LayoutCase {
    const char* name;
    std::function<RectTransform&(GameObject& canvas)> build; // returns the box to measure
    Rect at960x540;  // canvas 1920 x 1080 at scale 0.5
    Rect at3840x540; // canvas 3840 x 540 at scale 1
};

// The centre rows rely on a new box having its anchors and pivot in the middle: 200 x 100 on a
// 1920 x 1080 canvas starts at (860, 490), which is (430, 245) at scale 0.5.
RectTransform& Box(GameObject& parent, const char* name = "Box") { return CreateBox(parent, name); }

// The lambdas spell out their return type because plain deduction would drop the reference and
// return a copy of the box. Stretch takes left, bottom, right, top: margins 10, 20, 30, 40 at
// scale 0.5 leave 960 - 5 - 15 = 940 by 540 - 10 - 20 = 510.
const LayoutCase kLayouts[] = {
    {"stretch", [](GameObject& c) -> RectTransform& { auto& b = Box(c); b.Stretch(); return b; },
     {0, 0, 960, 540}, {0, 0, 3840, 540}},
    {"stretch with margins", [](GameObject& c) -> RectTransform& { auto& b = Box(c); b.Stretch(10, 20, 30, 40); return b; },
     {5, 10, 940, 510}, {10, 20, 3800, 480}},
    {"bottom-left corner", [](GameObject& c) -> RectTransform& { auto& b = Box(c); b.Place({0, 0}, {20, 30}, {100, 50}); return b; },
     {10, 15, 50, 25}, {20, 30, 100, 50}},
    {"top-right corner", [](GameObject& c) -> RectTransform& { auto& b = Box(c); b.Place({1, 1}, {-20, -30}, {100, 50}); return b; },
     {900, 500, 50, 25}, {3720, 460, 100, 50}},
    {"centre", [](GameObject& c) -> RectTransform& { auto& b = Box(c); b.sizeDelta = {200, 100}; return b; },
     {430, 245, 100, 50}, {1820, 220, 200, 100}},
    {"centre anchor, pivot 0", [](GameObject& c) -> RectTransform& { auto& b = Box(c); b.pivot = {0, 0}; b.sizeDelta = {200, 100}; return b; },
     {480, 270, 100, 50}, {1920, 270, 200, 100}},
    {"centre anchor, pivot 1", [](GameObject& c) -> RectTransform& { auto& b = Box(c); b.pivot = {1, 1}; b.sizeDelta = {200, 100}; return b; },
     {380, 220, 100, 50}, {1720, 170, 200, 100}},
    {"top strip", [](GameObject& c) -> RectTransform& {
         auto& b = Box(c);
         b.SetAnchors({0, 1}, {1, 1});
         b.pivot = {0.5f, 1};
         // Size is added to the span between the anchors: 0 keeps the full width, and 120 hangs
         // down from the top edge because the pivot is at the top, giving y = 540 - 120 = 420 on
         // the wide screen.
         b.sizeDelta = {0, 120};
         return b;
     },
     {0, 480, 960, 60}, {0, 420, 3840, 120}},
    {"nested stretch in a corner box", [](GameObject& c) -> RectTransform& {
         auto& parent = Box(c, "Parent");
         parent.Place({0, 0}, {100, 100}, {400, 200});
         auto& child = Box(parent.GetGameObject(), "Child");
         // Right half of the parent: x 300..500, y 100..300 in canvas units. The 10 unit offsets
         // shrink it to 310..490 by 110..290.
         child.SetAnchors({0.5f, 0}, {1, 1});
         child.SetOffsetMin({10, 10});
         child.SetOffsetMax({-10, -10});
         return child;
     },
     {155, 55, 90, 90}, {310, 110, 180, 180}},
    {"nested in a parent scaled 2x about its pivot", [](GameObject& c) -> RectTransform& {
         auto& parent = Box(c, "Parent");
         parent.Place({0, 0}, {100, 100}, {400, 200});
         // Place put the pivot in the bottom-left corner, so the parent grows up and right to
         // 100..900 by 100..500. Its centre is (500, 300), and the child doubles to 100 x 100
         // around it.
         parent.GetTransform().SetLocalScale({2, 2, 1});
         auto& child = Box(parent.GetGameObject(), "Child");
         child.sizeDelta = {50, 50};
         return child;
     },
     {225, 125, 50, 50}, {450, 250, 100, 100}},
};

TEST(RectLayout, AnchorPivotTableAtTwoScreenSizes) {
    for (const LayoutCase& c : kLayouts) {
        for (const auto& [w, h] : {std::pair{960, 540}, std::pair{3840, 540}}) {
            UiTest::UiFixture ui(w, h);
            RectTransform* measured = nullptr;
            // The rect is read right after Load with no extra frame, so Load must leave the layout
            // done.
            ui.Load([&](Scene& scene) { measured = &c.build(CreateCanvas(scene, "Canvas")); });
            const std::string what = std::string(c.name) + " at " + std::to_string(w) + "x" + std::to_string(h);
            ExpectRect(measured->ScreenRect(), w == 960 ? c.at960x540 : c.at3840x540, what);
            // Canvas units are screen pixels over the canvas scale.
            const float s = w == 960 ? 0.5f : 1.0f;
            const Rect px = measured->ScreenRect();
            ExpectRect(measured->CanvasRect(), {px.x / s, px.y / s, px.width / s, px.height / s}, what + " (canvas)");
        }
    }
}

// The blend is geometric: at 3840 x 540 the ratios are 2 and 0.5, and an even match gives sqrt(2 *
// 0.5) = 1, where a plain average would give 1.25. Match 0 takes the width ratio alone, match 1
// the height ratio.
TEST(RectLayout, CanvasScaleBlendsWidthAndHeightRatios) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {{1920, 1080, 0.5f, 1.0f}, {960, 540, 0.5f, 0.5f}, {3840, 540, 0.5f, 1.0f},
                 {3840, 540, 0.0f, 2.0f},  {3840, 540, 1.0f, 0.5f}, {1080, 1920, 0.5f, 1.0f}};
    UiTest::UiFixture ui;
    Canvas* canvas = nullptr;
    ui.Load([&](Scene& scene) { canvas = CreateCanvas(scene, "Canvas").GetComponent<Canvas>(); });
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFor(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    // In this mode the screen size no longer counts; the blend would give about 0.385 at 640 x
    // 480.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas->ScaleFor(640, 480), 1.5f);
}

TEST(RectLayout, TransformMirrorsTheLayoutAndMovesFeedBack) {
    UiTest::UiFixture ui(960, 540);
    RectTransform* box = nullptr;
    ui.Load([&](Scene& scene) {
        box = &CreateBox(CreateCanvas(scene, "Canvas"), "Box");
        box->Place({0, 0}, {100, 50}, {200, 100});
    });
    // World positions of UI objects are the pivot in screen pixels.
    EXPECT_NEAR(box->GetTransform().Position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(box->GetTransform().Position().y, 25.0f, 1e-3f);

    // Moving the Transform (a tool, a move tween) shifts the anchored position by the same amount.
    box->GetTransform().SetPosition({150.0f, 25.0f, 0.0f});
    ui.Frame();
    // Moved 100 px right at scale 0.5, which is 200 canvas units on top of the original 100.
    EXPECT_NEAR(box->anchoredPosition.x, 300.0f, 1e-3f);
    ExpectRect(box->ScreenRect(), {150, 25, 100, 50}, "after a Transform move");

    // Rotation turns the box about its pivot (here its bottom-left corner).
    box->GetTransform().SetLocalEulerAngles({0, 0, 90});
    ui.Frame();
    // The 100 px width now points up and the 50 px height points left from the pivot at (150, 25),
    // so the upright bounds are x 100..150, y 25..125.
    ExpectRect(box->ScreenRect(), {100, 25, 50, 100}, "rotated 90 degrees");
    Vector2 local;
    ASSERT_TRUE(box->ScreenPointToLocal({140, 30}, local));
    EXPECT_NEAR(local.x, 10.0f, 1e-3f); // 5 px up the rotated x axis is 10 canvas units
    // 10 px left of the pivot lies along the rotated y axis, so 20 canvas units.
    EXPECT_NEAR(local.y, 20.0f, 1e-3f);
}

TEST(RectLayout, LayoutNowReflectsChangesWithinTheFrame) {
    UiTest::UiFixture ui(1920, 1080);
    RectTransform* box = nullptr;
    ui.Load([&](Scene& scene) { box = &CreateBox(CreateCanvas(scene, "Canvas"), "Box"); });
    box->sizeDelta = {300, 40};
    // No frame runs in this test after Load, so the new size can only show up through this call.
    box->LayoutNow();
    EXPECT_FLOAT_EQ(box->Size().x, 300.0f);
    // Axis 0 is the width. At canvas scale 1 the 120 units are also 120 screen pixels.
    box->SetSizeWithCurrentAnchors(0, 120);
    box->LayoutNow();
    EXPECT_FLOAT_EQ(box->ScreenRect().width, 120.0f);
}

} // namespace
