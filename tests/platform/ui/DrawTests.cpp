// The draw list: opacity reaching vertex colours, image geometry, transitions, batching.
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBuilder.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// Builds small canvases on a 1920 x 1080 screen and checks the vertices and draw commands that
// come out. Each test creates its controls inside Load and keeps pointers to those it changes
// later. The list can be read straight after Load, but a changed field shows up only once another
// frame has run, so edits are followed by Frame or Frames before the next check. List and Quads
// read the live list, so a value to be compared across frames has to be copied out first.
class DrawTest : public ::testing::Test {
protected:
    UiTest::UiFixture ui{1920, 1080};
    const DrawList2D& List() const { return ui.ui->DrawList(); }
    // A quad is four vertices, so nine slices show up as 36 vertices.
    size_t Quads() const { return List().Vertices().size() / 4; }
};

TEST_F(DrawTest, GroupAlphaMultipliesIntoVertexColours) {
    OpacityGroup* inner = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Canvas");
        RectTransform& outer = CreateBox(canvas, "Outer");
        outer.GetGameObject().AddComponent<OpacityGroup>().alpha = 0.5f;
        RectTransform& mid = CreateBox(outer.GetGameObject(), "Inner");
        inner = &mid.GetGameObject().AddComponent<OpacityGroup>();
        inner->alpha = 0.5f;
        CreateImage(mid.GetGameObject(), "Image", Color(1.0f, 0.5f, 0.0f, 0.8f));
    });
    ASSERT_EQ(Quads(), 1u);
    for (const Vertex2D& v : List().Vertices()) {
        // Group alpha scales only the alpha channel: 0.2 x 255 = 51, while red stays 255 and green
        // is 0.5 x 255 = 127.5, rounded to 128.
        EXPECT_EQ(v.color.a, 51); // 0.5 x 0.5 x 0.8
        EXPECT_EQ(v.color.r, 255);
        EXPECT_EQ(v.color.g, 128);
    }
    // Cuts off the outer group's 0.5 but keeps this group's own: 0.5 x 0.8 = 0.4, and 0.4 x 255 =
    // 102.
    inner->ignoreParentGroups = true;
    ui.Frame();
    EXPECT_EQ(List().Vertices()[0].color.a, 102);
    inner->alpha = 0.0f; // fully transparent: nothing drawn
    ui.Frame();
    EXPECT_EQ(Quads(), 0u);
}

TEST_F(DrawTest, ImageTypesProduceTheirGeometry) {
    Image* image = nullptr;
    ui.Load([&](Scene& s) {
        image = &CreateImage(CreateCanvas(s, "Canvas"), "Image", Color::White(), Sprites::RoundedRect(20));
        // The box spans x 100 to 500, which gives the right edges below: a quarter filled from the
        // left ends at 100 + 400 x 0.25 = 200, while a vertical fill keeps the full width and
        // reaches 500.
        RectTransform::Of(image->GetGameObject())->Place({0, 0}, {100, 100}, {400, 200});
    });
    struct Case {
        ImageType type;
        FillMethod method;
        FillOrigin origin;
        float amount;
        bool center;
        size_t quads;
        float maxX; // right edge of what is drawn
    } cases[] = {
        {ImageType::Simple, FillMethod::Horizontal, FillOrigin::Left, 1.0f, true, 1, 500},
        {ImageType::Sliced, FillMethod::Horizontal, FillOrigin::Left, 1.0f, true, 9, 500},
        {ImageType::Sliced, FillMethod::Horizontal, FillOrigin::Left, 1.0f, false, 8, 500},
        {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, 0.25f, true, 1, 200},
        {ImageType::Filled, FillMethod::Vertical, FillOrigin::Bottom, 0.5f, true, 1, 500},
        // Clockwise from twelve o'clock past three: the right edge is reached.
        {ImageType::Filled, FillMethod::Radial360, FillOrigin::Top, 0.3f, true, 2, 500},
        // From nine o'clock 108 degrees: 18 degrees past twelve. Angles are measured across the box's
        // fractions, so x = 300 + 400 * 0.5 * tan(18 degrees).
        {ImageType::Filled, FillMethod::Radial360, FillOrigin::Left, 0.3f, true, 2, 364.984f},
        {ImageType::Filled, FillMethod::Radial360, FillOrigin::Top, 0.0f, true, 0, 0},
    };
    // One image serves all cases, so each pass sets all five fields; otherwise a setting from the
    // previous case would carry over.
    for (const Case& c : cases) {
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        image->fillCenter = c.center;
        ui.Frame();
        EXPECT_EQ(Quads(), c.quads) << int(c.type) << " " << int(c.method) << " " << c.amount;
        // Stays 0 when nothing is drawn, which is what the zero-amount case expects.
        float maxX = 0.0f;
        for (const Vertex2D& v : List().Vertices()) maxX = std::max(maxX, v.position.x);
        EXPECT_NEAR(maxX, c.maxX, 1e-3f) << int(c.type) << " " << int(c.method) << " " << c.amount;
    }
}

TEST_F(DrawTest, ButtonTintFadesToThePressedColour) {
    Button* button = nullptr;
    ui.Load([&](Scene& s) {
        UiStyle blue; // the face's own colour, which the tint multiplies
        blue.accent = Color(0.12f, 0.58f, 1.0f);
        button = &CreateButton(CreateCanvas(s, "Canvas"), "Play", "", blue);
        RectTransform::Of(button->GetGameObject())->Place({0, 0}, {0, 0}, {300, 100});
        // About six frames at 60 Hz: the touch frame and the two after it stop short of the end,
        // and ten more are enough to finish the fade.
        button->colors.fadeDuration = 0.1f;
    });
    // Vertex 0 belongs to the button's face, so the face must stay the first thing drawn on this
    // canvas.
    const Color32 normal = List().Vertices()[0].color;
    ui.Frame([](Input& in) { in.TouchDown(0, {150, 50}); });
    ui.test.Frames(2); // part way: between the two colours
    const Color32 fading = List().Vertices()[0].color;
    ui.test.Frames(10);
    const Color32 pressed = List().Vertices()[0].color;
    const Color expected = button->colors.pressed * Color(0.12f, 0.58f, 1.0f);
    EXPECT_EQ(pressed, Color32::FromColor(expected));
    // Blue is compared because the face has it at full strength, leaving the tint the widest range
    // to darken.
    EXPECT_LT(fading.b, normal.b);
    EXPECT_GT(fading.b, pressed.b);
    // The finger is still down here, so this also checks that the disabled colour wins over the
    // pressed one.
    button->interactable = false;
    ui.test.Frames(10);
    EXPECT_EQ(List().Vertices()[0].color.a, Color32::FromColor(button->colors.disabled).a);
}

TEST_F(DrawTest, ShapesAndTextShareOneTextureAndOneCommand) {
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Canvas");
        CreatePanel(canvas, "Panel");
        for (int i = 0; i < 10; ++i) {
            Button& b = CreateButton(canvas, "Button" + std::to_string(i), "Buy " + std::to_string(i * 100));
            RectTransform::Of(b.GetGameObject())->anchoredPosition = {float(i * 40 - 200), 0.0f};
        }
        CreateIconButton(canvas, "Close", Icon::Cross);
        CreateLabel(canvas, "Title", "Garage \u2013 Paint", 48);
    });
    // Makes sure plenty was drawn, so that the single command below really proves batching.
    ASSERT_GT(Quads(), 100u);
    ASSERT_EQ(List().Commands().size(), 1u);
    EXPECT_EQ(List().Commands()[0].texture, UiAtlas::Shared().GetTexture().get());
}

TEST_F(DrawTest, RawImageShowsItsOwnTextureInDrawOrder) {
    auto picture = std::make_shared<Texture>(128, 128);
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Canvas");
        CreateImage(canvas, "Back", Color::White());
        RawImage& raw = CreateBox(canvas, "Box").GetGameObject().AddComponent<RawImage>();
        raw.texture = picture;
        raw.uvRect = {0.25f, 0.0f, 0.5f, 1.0f};
        CreateImage(canvas, "Front", Color::White());
    });
    const auto& commands = List().Commands();
    // The two white images cannot share a command, because the picture has to be drawn between
    // them.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].texture, picture.get());
    // Back fills vertices 0 to 3, so the picture starts at 4, and 6 is its opposite corner: u runs
    // from 0.25 to 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(List().Vertices()[4].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(List().Vertices()[6].uv.x, 0.75f);
}

} // namespace
