#pragma once
// The layout kit every screen is built with, over the style table (Style.h): boxes, plates, text,
// titles, action and icon buttons, windows and dialogs. It keeps controls where a finger and the eye
// can use them: inside the safe area (clear of rounded corners and cut-outs at the sides), below the
// ad banner's band at the top, and at least Style::TouchMin on each side.
#include <string>
#include <vector>

#include "Content/Style/Style.h"
#include "platform/core/Scene.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane::Kit {

using Platform::Color;
using Platform::Component;
using Platform::GameObject;
using Platform::Scene;
using Platform::Vector2;
using Platform::Ui::Button;
using Platform::Ui::Image;
using Platform::Ui::Label;
using Platform::Ui::RectTransform;

RectTransform& Box(Component& c);
RectTransform& Box(GameObject& go);

// The height the ad banner takes at the top of every screen that shows one, canvas units.
float BannerBand();
// A stretched box inside the canvas less the side margins and the banner's band: screens put their
// controls in it and place them from its edges.
// `belowBanner` false: only the side margins (for a bar along the bottom).
GameObject& SafeArea(GameObject& canvas, const std::string& name = "SafeArea", bool belowBanner = true);

// A rounded plate (sliced), placed; it takes no pointer.
Image& Plate(GameObject& parent, const std::string& name, Color color, float radius, Vector2 anchor, Vector2 position,
             Vector2 size);
// A label filling its parent (place it after), centred, in the bold face when asked.
Label& Text(GameObject& parent, const std::string& name, std::string text, float size, Color color = Style::Text,
            bool bold = false);
// A bold title at the top centre of a panel, `y` below its top edge.
Label& Title(GameObject& panel, const std::string& name, std::string text, float y, float width,
             float size = Style::Type::Title, Color color = Style::Gold);

// A button of a role, no smaller than the touch minimum; its label shrinks to fit inside it.
Button& Action(GameObject& parent, const std::string& name, std::string text, Style::Role role, Vector2 anchor,
               Vector2 position, Vector2 size);
// A square (or round, by the role's radius) button showing an icon.
Button& IconAction(GameObject& parent, const std::string& name, Platform::Ui::Icon icon, Style::Role role, Vector2 anchor,
                   Vector2 position, float size);
// The x of the `index`-th of `count` buttons of one width in a centred row.
float RowX(int index, int count, float width, float gap = 60.0f);

// A window over a screen: a root filling the canvas, a scrim taking every press behind it, and a
// panel centred in the safe area.
struct WindowParts {
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
};
WindowParts BuildWindow(GameObject& canvas, const std::string& name, Vector2 panelSize);

// A dialog: a window on a canvas of its own over everything (so it takes the keys while open) with a
// title (none when empty), a line of body text and one to three actions in a row along the bottom. The canvas is the
// pop-up's object (named as given) and joins the pop-up queue: a second one waits for the first.
struct DialogAction {
    std::string name;
    std::string text;
    Style::Role role = Style::Role::Primary;
    bool first = false; // the focus lands on it
    bool back = false;  // Escape and pad B press it
};
struct DialogSpec {
    std::string name;
    std::string title;
    Vector2 panel{900, 460};
    std::string body; // may be set later through Dialog::body
    bool withBody = true;
    std::vector<DialogAction> actions;
    Vector2 actionSize{300, 110};
    float titleSize = Style::Type::Heading;
    Color titleColor = Style::Gold;
    int sortOrder = 20;
    bool hidden = true; // false: its pop-up hides it itself once it has subscribed
};
struct Dialog {
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    Label* title = nullptr;
    Label* body = nullptr;
    std::vector<Button*> actions;
};
Dialog BuildDialog(Scene& scene, const DialogSpec& spec);

} // namespace Vordane::Kit
