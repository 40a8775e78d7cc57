/*
 * Turns the style table into finished controls and stacks small builders into whole dialogs.
 * Style::Button picks the look, which Action and IconAction hand to the toolkit before placing the
 * result at a size a finger can hit. BuildDialog makes a canvas, has BuildWindow put a scrim and a
 * panel in it, then adds title, body and buttons to that panel. Nothing is kept here between
 * calls; callers get references or pointers into the scene.
 */
#include "Content/Style/Layout.h"

#include <algorithm>

#include "Scripts/UI/PopUpQueue.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {

// The shared font, radius and size are set first because Hud then replaces two of them along with
// the accent. Style fields not set here keep the toolkit's defaults.
Platform::Ui::UiStyle Style::Button(Role role) {
    Platform::Ui::UiStyle style;
    style.onAccent = Text;
    style.cornerRadius = Radius::Button;
    style.fontSize = Type::Body;
    style.font = Platform::Ui::FontFace::Bold;
    switch (role) {
    case Role::Primary: style.accent = Primary; break;
    case Role::Hero: style.accent = Hero; break;
    case Role::Confirm: style.accent = Confirm; break;
    case Role::Cancel: style.accent = Cancel; break;
    case Role::Danger: style.accent = Danger; break;
    case Role::Quiet: style.accent = Tile; break;
    case Role::Hud:
        style.accent = Glass;
        style.cornerRadius = Radius::Pill;
        style.fontSize = Type::Caption;
        break;
    }
    return style;
}

Platform::Ui::UiStyle Style::OnPaper() {
    Platform::Ui::UiStyle style = Button(Role::Primary);
    style.surface = Text;
    style.track = PaperTrack;
    style.text = PaperText;
    return style;
}

namespace Kit {

using namespace Platform;
using namespace Platform::Ui;

// The result of Of is dereferenced unchecked, so the object must already have a RectTransform.
RectTransform& Box(Component& c) { return *RectTransform::Of(c.GetGameObject()); }
RectTransform& Box(GameObject& go) { return *RectTransform::Of(go); }

float BannerBand() { return Ads::BannerView::CanvasSize(Ads::BannerSize::Standard).y; }

// The side margins are anchors, so they scale with the canvas: 0.04 of 1920 is 76.8 units each
// side. The banner's band is a height in units and goes in the top offset, negative to pull that
// edge down.
GameObject& SafeArea(GameObject& canvas, const std::string& name, bool belowBanner) {
    RectTransform& area = CreateBox(canvas, name);
    area.SetAnchors({Style::SafeSide, 0.0f}, {1.0f - Style::SafeSide, 1.0f});
    area.pivot = {0.5f, 0.5f};
    area.SetOffsetMin({0.0f, 0.0f});
    area.SetOffsetMax({0.0f, belowBanner ? -BannerBand() : 0.0f});
    return area.GetGameObject();
}

Image& Plate(GameObject& parent, const std::string& name, Color color, float radius, Vector2 anchor, Vector2 position,
             Vector2 size) {
    Image& plate = CreateImage(parent, name, color, Sprites::RoundedRect(radius), ImageType::Sliced);
    plate.raycastTarget = false;
    Box(plate).Place(anchor, position, size);
    return plate;
}

Label& Text(GameObject& parent, const std::string& name, std::string text, float size, Color color, bool bold) {
    Label& label = CreateLabel(parent, name, std::move(text), size, color);
    if (bold) label.font = FontFace::Bold;
    return label;
}

// The box is 1.4 times the type size high, so 54 gives 75.6. A negative y moves the title down
// from the top edge; BuildDialog passes -36.
Label& Title(GameObject& panel, const std::string& name, std::string text, float y, float width, float size, Color color) {
    Label& label = Text(panel, name, std::move(text), size, color, true);
    Box(label).Place({0.5f, 1}, {0, y}, {width, size * 1.4f});
    return label;
}

namespace {

// Raises each side on its own: 300 by 80 becomes 300 by 100, not a scaled-up 375 by 100.
Vector2 Touchable(Vector2 size) { return {std::max(size.x, Style::TouchMin), std::max(size.y, Style::TouchMin)}; }

} // namespace

Button& Action(GameObject& parent, const std::string& name, std::string text, Style::Role role, Vector2 anchor,
               Vector2 position, Vector2 size) {
    Button& button = CreateButton(parent, name, std::move(text), Style::Button(role));
    Box(button).Place(anchor, position, Touchable(size));
    if (Label* label = button.GetGameObject().GetComponentInChildren<Label>(true)) {
        Box(*label).Stretch(Style::Space::Inset, 8, Style::Space::Inset, 8);
        label->minFontSize = 10.0f; // a long word shrinks rather than run over the edge
    }
    return button;
}

Button& IconAction(GameObject& parent, const std::string& name, Icon icon, Style::Role role, Vector2 anchor,
                   Vector2 position, float size) {
    UiStyle style = Style::Button(role);
    Button& button = CreateIconButton(parent, name, icon, style);
    Box(button).Place(anchor, position, Touchable({size, size}));
    return button;
}

// Finds the row's full span, starts half a button in from its left end and steps by width plus
// gap. Two buttons 300 wide with a gap of 40 span 640 and land at -170 and 170; a single one lands
// at 0.
float RowX(int index, int count, float width, float gap) {
    const float span = float(count) * width + float(count - 1) * gap;
    return -span * 0.5f + width * 0.5f + float(index) * (width + gap);
}

WindowParts BuildWindow(GameObject& canvas, const std::string& name, Vector2 panelSize) {
    GameObject& root = CreateBox(canvas, name).GetGameObject();
    Box(root).Stretch();
    Image& scrim = CreateImage(root, "Scrim", Style::Scrim);
    scrim.raycastTarget = true; // what is behind takes no pointer and no focus
    // The panel is centred in the area below the banner, so it sits half a band lower than the
    // canvas centre. The scrim belongs to the root and is outside those margins.
    GameObject& area = SafeArea(root);
    Image& panel = CreatePanel(area, "Panel");
    panel.color = Style::Panel;
    Box(panel).Place({0.5f, 0.5f}, {0, 0}, panelSize);
    return {&root, &panel.GetGameObject()};
}

Dialog BuildDialog(Scene& scene, const DialogSpec& spec) {
    GameObject& canvas = CreateCanvas(scene, spec.name, spec.sortOrder);
    WindowParts window = BuildWindow(canvas, spec.name + "Window", spec.panel);
    Dialog dialog;
    dialog.root = &canvas;
    dialog.panel = window.panel;
    GameObject& panel = *window.panel;
    const float width = spec.panel.x - 80.0f;
    // The title pointer stays null when the text is empty, and the body pointer when withBody is
    // false, so callers must test them before use.
    if (!spec.title.empty())
        dialog.title = &Title(panel, spec.name + "Title", spec.title, -36, width, spec.titleSize, spec.titleColor);
    if (spec.withBody) {
        // Between the title and the buttons, shrinking to fit there.
        dialog.body = &Text(panel, spec.name + "Text", spec.body, Style::Type::Body, Style::Quiet);
        dialog.body->autoSize = true;
        dialog.body->minFontSize = Style::Type::Small;
        dialog.body->maxFontSize = Style::Type::Body;
        // The top 120 units are left to the title and the buttons' height plus 60 to the bottom:
        // with the default sizes, 460 - 120 - 60 - 110 leaves 170.
        Box(*dialog.body).Place({0.5f, 1}, {0, -120}, {width, spec.panel.y - 120 - 60 - spec.actionSize.y});
    }
    const int count = int(spec.actions.size());
    for (int i = 0; i < count; ++i) {
        const DialogAction& a = spec.actions[size_t(i)];
        Button& b = Action(panel, a.name, a.text, a.role, {0.5f, 0}, {RowX(i, count, spec.actionSize.x, 40.0f), 40},
                           spec.actionSize);
        if (a.first || a.back) {
            auto& mark = b.GetGameObject().AddComponent<NavigationMark>();
            mark.first = a.first;
            mark.back = a.back;
        }
        // Same order as spec.actions, so an index into one fits the other.
        dialog.actions.push_back(&b);
    }
    canvas.AddComponent<QueuedPopUp>().BuiltIn(scene.GetRuntime().GetTime().FrameCount());
    if (spec.hidden) canvas.SetActive(false);
    return dialog;
}

} // namespace Kit
} // namespace Vordane
