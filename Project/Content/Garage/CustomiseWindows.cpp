/*
 * Puts the five customise buttons on the menu and builds the window behind each one on its first
 * press. A press runs one of the Build functions, which lays out the controls, adds the window's
 * component and joins the two through events: a control's change runs the component's preview, and
 * a purchase runs its save. A purchase that fails puts the saved look back and reports the
 * shortfall through CurrencyEvents. Paint, glass and neon share ColorWindow and WirePurchase,
 * while rims and stance wire their own controls. Handlers that capture a Ref look it up on each
 * call and skip an object that is gone.
 */
#include "Content/Garage/CustomiseWindows.h"

#include <memory>
#include <string>

#include "Content/Cars/CarMeshes.h"
#include "Content/Garage/GarageScreens.h"
#include "Content/Style/Layout.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/Currency/BuyButton.h"
#include "Scripts/Menu/Customization/ColorPicker.h"
#include "Scripts/Menu/Customization/CustomisationWindows.h"
#include "Scripts/Menu/Tuning/TuningButtons.h"
#include "Scripts/Wallet/CurrencyEvents.h"
#include "platform/core/Format.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

using Kit::Box;
using Style::Role;

// Panel measures in canvas units. The picker, the side column and the menu's two columns of
// buttons are all worked out from them, so a change here moves every window together.
constexpr float PanelWidth = 760.0f;
constexpr float Edge = 40.0f;        // controls' distance from the panel's sides
constexpr float BoxSide = 320.0f;    // the saturation-value square
// The height of a lying bar and the width of a standing one, so either kind is as thick as the
// smallest touch target.
constexpr float ControlHigh = Style::TouchMin;

UiStyle SliderStyle() {
    UiStyle style;
    style.accent = Style::Primary;
    style.track = Style::Track;
    style.surface = Style::Text;
    return style;
}

// Places the bar from the panel's top left corner, so x grows to the right and y is negative going
// down, as in every position passed to it here.
Slider& Bar(GameObject& window, const std::string& name, float min, float max, Vector2 at, Vector2 size) {
    Slider& slider = CreateSlider(window, name, min, max, min, SliderStyle());
    Box(slider).Place({0, 1}, at, size);
    return slider;
}

// A slider standing up: its track, fill and handle turned to run bottom to top.
Slider& UpBar(GameObject& window, const std::string& name, Vector2 at, float height) {
    // The size is given already turned, narrow and tall; the direction and the parts are then
    // changed to match it.
    Slider& slider = Bar(window, name, 0.0f, 1.0f, at, {ControlHigh, height});
    slider.direction = SliderDirection::BottomToTop;
    Transform& t = slider.GetGameObject().GetTransform();
    // The parts were laid out for a lying bar, so each one is anchored again for the standing
    // shape. They are told apart by object name, so a renamed handle area would be laid out like a
    // track.
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        RectTransform* part = RectTransform::Of(t.GetChild(i)->GetGameObject());
        if (!part) continue;
        const std::string& partName = part->GetGameObject().Name();
        if (partName == "Handle Slide Area") {
            // The handle is 56 high, so half of it, 28, is kept free at both ends and the handle
            // stays within the bar at its lowest and highest values.
            part->Stretch(0, 28, 0, 28);
            if (RectTransform* handle = slider.handleRect.Get()) {
                // Full width and no height of its own from the anchors; the height comes from
                // sizeDelta alone.
                handle->SetAnchors({0, 0}, {1, 0});
                handle->sizeDelta = {0, 56};
            }
        } else {
            // The track and the fill take the middle 40% of the width, leaving the rest as room
            // for a finger.
            part->SetAnchors({0.3f, 0.0f}, {0.7f, 1.0f});
        }
    }
    return slider;
}

// A caption over a control, left-aligned.
Label& Caption(GameObject& window, const std::string& name, const std::string& text, Vector2 at, float width) {
    // The text is set to the left after Kit::Text has made the label, so that it starts at the
    // same x as the control below.
    Label& label = Kit::Text(window, name, text, Style::Type::Caption, Style::Caption, true);
    label.horizontalAlign = HorizontalAlign::Left;
    Box(label).Place({0, 1}, at, {width, 40});
    return label;
}

// The hue bar's rainbow: a strip of every hue behind a slider whose own track and fill are hidden.
void Rainbow(Slider& hue) {
    // One pixel per step of hue: pixel 0 is red, pixel 128 has hue 0.5, which is cyan, and pixel
    // 255 stops at 0.996, just short of red coming round again.
    auto strip = std::make_shared<Texture>(256, 1);
    for (int i = 0; i < 256; ++i) strip->SetPixel(i, 0, Color32::FromColor(Color::HSVToRGB(float(i) / 256.0f, 1.0f, 1.0f)));
    strip->Apply();
    GameObject& go = hue.GetGameObject();
    // The track stays, clear, so a press (and the keys' focus) still finds the bar along its length.
    if (Transform* track = go.GetTransform().Find("Background"))
        if (auto* image = track->GetGameObject().GetComponent<Image>()) image->color = Color(0, 0, 0, 0);
    // The fill would cover the rainbow up to the handle, so it is switched off; the handle alone
    // shows the value.
    if (RectTransform* fill = hue.fillRect.Get()) fill->GetGameObject().SetActive(false);
    RectTransform& box = CreateBox(go, "Rainbow");
    // The strip fills the middle half of the bar's height, and a zero sizeDelta keeps it exactly
    // on those anchors.
    box.SetAnchors({0.0f, 0.25f}, {1.0f, 0.75f});
    box.sizeDelta = {0, 0};
    auto& image = box.GetGameObject().AddComponent<RawImage>();
    image.texture = strip;
    // Presses pass through the strip to the clear track, which is what makes the slider respond.
    image.raycastTarget = false;
    // The strip was added last and would be drawn over the handle; as first child it lies behind
    // the slider's own parts.
    box.GetTransform().SetSiblingIndex(0);
}

// The hue bar, the saturation-value square and its two companion sliders, from `top` down; returns
// the box component and the y below the companions.
struct Picker {
    // The window's objects own these components; the pointers only carry them from BuildPicker to
    // ColorWindow while the window is being built.
    Slider* hue = nullptr;
    Menu::BoxSlider* box = nullptr;
    float bottom = 0.0f;
};
// The prefix keeps object names apart between windows: "Paint" gives PaintHue, PaintBox,
// PaintValue and so on.
Picker BuildPicker(GameObject& window, const std::string& prefix, float top) {
    Picker p;
    Caption(window, prefix + "HueCaption", "COLOUR", {Edge, top}, 300);
    Slider& hue = Bar(window, prefix + "Hue", 0.0f, 1.0f, {Edge, top - 40}, {PanelWidth - 2 * Edge, ControlHigh});
    Rainbow(hue);
    hue.GetGameObject().AddComponent<NavigationMark>().first = true;
    p.hue = &hue;

    // Steps down past the 40 of the caption, the hue bar and a gap of 20. SideTop repeats this
    // sum, so the two must change together.
    const float boxTop = top - 40 - ControlHigh - 20;
    RectTransform& square = CreateBox(window, prefix + "Box");
    square.Place({0, 1}, {Edge, boxTop}, {BoxSide, BoxSide});
    square.GetGameObject().AddComponent<RawImage>();
    auto& picture = square.GetGameObject().AddComponent<Menu::ColorBox>();
    picture._hSlider = &hue;
    Image& marker = CreateImage(square.GetGameObject(), prefix + "BoxMarker", Color::White(), Sprites::RoundedOutline(22, 5),
                                ImageType::Sliced);
    // A press on the marker has to reach the square beneath it, or dragging could not start from
    // the current colour.
    marker.raycastTarget = false;
    Box(marker).sizeDelta = {44, 44};
    // With the pivot in the middle, the marker's centre, not its corner, sits on the chosen point.
    Box(marker).pivot = {0.5f, 0.5f};

    // Value stands beside the square at the same height and saturation lies under it at the same
    // width, so each handle runs level with the marker along its own axis.
    Slider& value = UpBar(window, prefix + "Value", {Edge + BoxSide + 20, boxTop}, BoxSide);
    Slider& saturation = Bar(window, prefix + "Saturation", 0.0f, 1.0f, {Edge, boxTop - BoxSide - 10}, {BoxSide, ControlHigh});
    // Added after both sliders because it ties them to the square: x is saturation and y is value,
    // so the colour can be set from the square or from either bar.
    auto& box = square.GetGameObject().AddComponent<Menu::BoxSlider>();
    box._clickRect = &square;
    box._handleRect = &Box(marker);
    box._xSlider = &saturation;
    box._ySlider = &value;
    p.box = &box;
    p.bottom = boxTop - BoxSide - 10 - ControlHigh;
    return p;
}

// The purchase button at the panel's lower right with its price from the designers' file.
Menu::BuyCustomization& BuyButton(GameObject& window, const std::string& name, std::string_view item) {
    // Read once and used for both the button's text and the amount in _price, so the price shown
    // and the price charged cannot differ.
    const int price = GameUpgradeTables().CustomisationPrice(item);
    Button& button = Kit::Action(window, name, "BUY $" + FormatNumber(price, "N0"), Role::Confirm, {1, 0}, {-Edge, 30}, {260, 120});
    auto& buy = button.GetGameObject().AddComponent<Menu::BuyCustomization>();
    buy._price = price;
    // The click looks the component up through a Ref, so a press after it has been destroyed does
    // nothing.
    Ref<Menu::BuyCustomization> ref(&buy);
    button.onClick.AddCall([ref] {
        if (Menu::BuyCustomization* b = ref.Get()) b->TryBuy();
    });
    return buy;
}

// Buying stores the window's choice; a shortfall puts the saved look back and offers dollars.
template <class Window>
void WirePurchase(Menu::BuyCustomization& buy, Window& window, void (Window::*save)(), void (Window::*revert)()) {
    // The save and revert methods come in as member pointers, which lets windows with differently
    // named methods share this wiring.
    buy._purchaseSuccessful.AddCall(&window, save);
    Ref<Window> ref(&window);
    // The look is restored before the shortfall is reported. The report stands outside the check
    // on the window, so it is sent even if the window is gone.
    buy._purchaseFailed.AddCall([ref, revert] {
        if (Window* w = ref.Get()) (w->*revert)();
        Menu::CurrencyEvents::SendUnableToUpgrade();
    });
}

// Wires a control's change to a window's preview.
template <class Window, class Control>
void OnChange(Control& control, Window& window, void (Window::*update)()) {
    // The new value is ignored, since the update method takes no arguments. The auto parameter
    // accepts whatever type the control sends, so sliders and the neon toggle share this template.
    Ref<Window> ref(&window);
    control.onValueChanged.AddCall([ref, update](auto) {
        if (Window* w = ref.Get()) (w->*update)();
    });
}
template <class Window>
void OnChange(Menu::BoxSlider& box, Window& window, void (Window::*update)()) {
    // BoxSlider names its event differently and calls the method directly, so it needs this
    // overload. It is the more specialised of the two templates, so the compiler picks it for a
    // BoxSlider.
    box.OnValueChanged.AddCall(&window, update);
}

// A colour window: its panel, the picker wired to the window's preview, and the window component.
// The column right of the square is free for the window's own controls.
constexpr float SideX = Edge + BoxSide + 20 + ControlHigh + 30;
// The y of the square's top for a picker that starts at -130, the value ColorWindow passes to
// BuildPicker; if that changes, this must too.
constexpr float SideTop = -130 - 40 - ControlHigh - 20;
// What is left up to the panel's right margin: 760 - 40 - SideX, which comes to 310 less
// ControlHigh.
constexpr float SideWidth = PanelWidth - Edge - SideX;

// The callers unpack this as a pair. Their first name, window, is then the panel object, and the
// second is the component that this struct calls window.
template <class Window>
struct ColorParts {
    GameObject* panel;
    Window* window;
};
// Hands the back button out through `back`, which TuningWindow receives by reference. The window
// type follows from the update method, so callers never name it.
template <class Window>
ColorParts<Window> ColorWindow(GameObject& area, const char* prefix, const char* title, Menu::CarSelection& roster, Button*& back,
                               void (Window::*update)()) {
    GameObject& panel = TuningWindow(area, (std::string(prefix) + "Window").c_str(), title, (std::string(prefix) + "BackButton").c_str(), back);
    const Picker picker = BuildPicker(panel, prefix, -130);
    auto& w = panel.AddComponent<Window>();
    // The roster and both controls are stored before the events are joined, so the first change
    // already finds them in place.
    w._carSelection = &roster;
    w._hSlider = picker.hue;
    w._boxSlider = picker.box;
    OnChange(*picker.hue, w, update);
    OnChange(*picker.box, w, update);
    return {&panel, &w};
}

// The plainest colour window: nothing goes beside the square, and the purchase is the only wiring
// added to ColorWindow's.
GameObject& BuildPaint(GameObject& area, Menu::CarSelection& roster, Button*& back) {
    const auto [window, paint] = ColorWindow(area, "Paint", "PAINT", roster, back, &Menu::ColorChange::UpdateColor);
    WirePurchase(BuyButton(*window, "PaintBuyButton", "paint"), *paint, &Menu::ColorChange::SaveColor, &Menu::ColorChange::ResetColor);
    return *window;
}

// Colour and strength have separate previews, UpdateGlassColor for the picker and UpdateGlass for
// the strength bar, but one purchase saves or resets the glass.
GameObject& BuildGlass(GameObject& area, Menu::CarSelection& roster, Button*& back) {
    const auto [window, glass] = ColorWindow(area, "Glass", "GLASS", roster, back, &Menu::GlassCustomization::UpdateGlassColor);
    Label& shown = Caption(*window, "GlassStrengthText", "", {SideX, SideTop}, SideWidth);
    Slider& strength = Bar(*window, "GlassStrength", 0.0f, 1.0f, {SideX, SideTop - 44}, {SideWidth, ControlHigh});
    glass->_slider = &strength;
    OnChange(strength, *glass, &Menu::GlassCustomization::UpdateGlass);
    auto& presenter = strength.GetGameObject().AddComponent<Menu::SliderValuePresenter>();
    presenter._slider = &strength;
    presenter._text = &shown;
    // The bar itself runs from 0 to 1 and only the text is in percent: at 0.25 the caption reads
    // "SHADE 25%".
    presenter._representedRange = {0.0f, 100.0f};
    presenter._textTemplate = "SHADE {0:N0}%";
    WirePurchase(BuyButton(*window, "GlassBuyButton", "glass"), *glass, &Menu::GlassCustomization::SaveGlass,
                 &Menu::GlassCustomization::ResetGlass);
    return *window;
}

// The picker previews the colour and the toggle previews visibility, each through its own method,
// and one purchase covers both.
GameObject& BuildNeon(GameObject& area, Menu::CarSelection& roster, Button*& back) {
    const auto [window, neon] = ColorWindow(area, "Neon", "NEON", roster, back, &Menu::NeonChange::UpdateColor);
    UiStyle style = SliderStyle();
    style.text = Style::Text;
    style.fontSize = Style::Type::Body;
    Toggle& toggle = CreateToggle(*window, "NeonToggle", false, "", style);
    Box(toggle).Place({0, 1}, {SideX, SideTop}, {SideWidth, ControlHigh});
    // The toggle's own label is hidden because the text beside it changes with the state;
    // ToggleText writes that into a separate label.
    if (Transform* label = toggle.GetGameObject().GetTransform().Find("Label")) label->GetGameObject().SetActive(false);
    Label& state = Kit::Text(toggle.GetGameObject(), "NeonToggleText", "", Style::Type::Body, Style::Text, true);
    state.horizontalAlign = HorizontalAlign::Left;
    // The 76 on the left keeps the text clear of the toggle's box.
    Box(state).Stretch(76, 0, 0, 0);
    auto& text = toggle.GetGameObject().AddComponent<UI::ToggleText>();
    text._toggle = &toggle;
    text._text = &state;
    // Off comes first and on second, filled into the template as "NEON OFF" or "NEON ON"; swapping
    // them would make the text say the opposite.
    text._textOptions = {"OFF", "ON"};
    text._template = "NEON {0}";
    neon->_visibilityToggle = &toggle;
    OnChange(toggle, *neon, &Menu::NeonChange::UpdateVisibility);
    WirePurchase(BuyButton(*window, "NeonBuyButton", "neon"), *neon, &Menu::NeonChange::SaveColor, &Menu::NeonChange::ResetNeon);
    return *window;
}

// Has no picker: the arrows step an index held by WheelsSelection, which also gets the counter
// label.
GameObject& BuildRims(GameObject& area, Menu::CarSelection& roster, Button*& back) {
    GameObject& window = TuningWindow(area, "RimsWindow", "RIMS", "RimsBackButton", back);
    auto& rims = window.AddComponent<Menu::WheelsSelection>();
    rims._carSelection = &roster;
    // Indices start at 0, so the last design is one below the count; with 15 designs the highest
    // index is 14.
    rims._maxWheelIndex = WheelVariantCount - 1;
    Label& counter = Kit::Text(window, "RimsCounter", "1 / 15", Style::Type::Big, Style::Text, true);
    Box(counter).Place({0.5f, 1}, {0, -300}, {360, 130});
    rims._wheelsText = &counter;
    Caption(window, "RimsCaption", "RIM DESIGN", {Edge, -200}, 400);
    Ref<Menu::WheelsSelection> ref(&rims);
    Button& previous = Kit::IconAction(window, "PrevRimButton", Icon::ArrowLeft, Role::Quiet, {0, 1}, {Edge, -300}, 130);
    previous.onClick.AddCall([ref] {
        if (auto* r = ref.Get()) r->ReduceIndex();
    });
    Button& next = Kit::IconAction(window, "NextRimButton", Icon::ArrowRight, Role::Quiet, {1, 1}, {-Edge, -300}, 130);
    next.onClick.AddCall([ref] {
        if (auto* r = ref.Get()) r->AddIndex();
    });
    next.GetGameObject().AddComponent<NavigationMark>().first = true;
    Menu::BuyCustomization& buy = BuyButton(window, "RimsBuyButton", "wheels");
    // Follows the same rule as WirePurchase: success saves the wheel, and a shortfall loads the
    // saved one again before it is reported.
    buy._purchaseSuccessful.AddCall(&rims, &Menu::WheelsSelection::SaveWheel);
    buy._purchaseFailed.AddCall([ref] {
        if (auto* r = ref.Get()) r->LoadWheel();
        Menu::CurrencyEvents::SendUnableToUpgrade();
    });
    return window;
}

// One component serves both sliders and holds the price itself, so this window has no
// BuyCustomization; its button calls AskToBuy on the component.
GameObject& BuildCollapse(GameObject& area, Menu::CarSelection& roster, Button*& back) {
    GameObject& window = TuningWindow(area, "CollapseWindow", "STANCE", "CollapseBackButton", back);
    auto& collapse = window.AddComponent<Menu::Collapse>();
    collapse._carSelection = &roster;
    collapse._price = GameUpgradeTables().CustomisationPrice("camber");
    // The slider's own range is kept apart from the figures shown. Height 0.05 reads as 50 mm, a
    // factor of 1000, and camber 0.25, halfway along its range, reads as 7.5 degrees. The two
    // escaped bytes are the degree sign in UTF-8.
    const struct {
        const char* name;
        float min, max;
        Vector2 shown; // the value at the slider's ends as the player reads it
        const char* text;
        float top;
    } rows[] = {
        {"CollapseHeight", -0.15f, 0.1f, {-150, 100}, "HEIGHT {0:N0} mm", -150},
        {"CollapseCamber", 0.0f, 0.5f, {0, 15}, "CAMBER {0:0.0}\xC2\xB0", -370},
    };
    // Filled in row order, so index 0 is height and index 1 is camber; reordering the rows would
    // swap the fields set after the loop.
    Slider* sliders[2] = {};
    for (int i = 0; i < 2; ++i) {
        const auto& row = rows[i];
        Label& shown = Caption(window, std::string(row.name) + "Text", "", {Edge, row.top}, PanelWidth - 2 * Edge);
        Slider& slider = Bar(window, row.name, row.min, row.max, {Edge, row.top - 50}, {PanelWidth - 2 * Edge, ControlHigh});
        auto& presenter = slider.GetGameObject().AddComponent<Menu::SliderValuePresenter>();
        presenter._slider = &slider;
        presenter._text = &shown;
        presenter._representedRange = row.shown;
        presenter._textTemplate = row.text;
        OnChange(slider, collapse, &Menu::Collapse::UpdateCollapse);
        sliders[i] = &slider;
    }
    sliders[0]->GetGameObject().AddComponent<NavigationMark>().first = true;
    collapse._slider = sliders[0];
    collapse._camberSlider = sliders[1];
    Button& buy = Kit::Action(window, "CollapseBuyButton", "BUY $" + FormatNumber(collapse._price, "N0"), Role::Confirm, {1, 0},
                              {-Edge, 30}, {260, 120});
    buy.onClick.AddCall(&collapse, &Menu::Collapse::AskToBuy);
    return window;
}

} // namespace

// Makes only the buttons here. The area, the menu and the roster are reached later from click
// handlers, so they are kept as Refs, not as the references passed in.
void BuildCustomiseWindows(GameObject& area, GameObject& menu, Menu::CarSelection& roster) {
    using Open = void (*)();
    using Build = GameObject& (*)(GameObject&, Menu::CarSelection&, Button*&);
    const struct {
        const char* button;
        const char* text;
        Build build;
        Open camera;
    } items[] = {
        {"PaintButton", "PAINT", BuildPaint, Menu::TuningWindows::MoveCameraToPaintWindow},
        {"GlassButton", "GLASS", BuildGlass, Menu::TuningWindows::MoveCameraToGlassWindow},
        {"NeonButton", "NEON", BuildNeon, Menu::TuningWindows::MoveCameraToNeonWindow},
        {"RimsButton", "RIMS", BuildRims, Menu::TuningWindows::MoveCameraToRimsWindow},
        {"CollapseButton", "STANCE", BuildCollapse, Menu::TuningWindows::MoveCameraToCollapseWindow},
    };
    Ref<GameObject> menuRef(&menu), areaRef(&area);
    Ref<Menu::CarSelection> rosterRef(&roster);
    for (int i = 0; i < int(std::size(items)); ++i) {
        const auto& item = items[i];
        // Two columns, filled row by row: item 0 sits at (40, -150), item 1 at (390, -150) and
        // item 4 at (40, -430). Each button is 330 wide, which leaves 20 between the columns and
        // 40 at either side.
        const Vector2 at{i % 2 == 0 ? Edge : PanelWidth * 0.5f + 10, -150.0f - float(i / 2) * 140.0f};
        Button& open = Kit::Action(menu, item.button, item.text, Role::Quiet, {0, 1}, at, {PanelWidth * 0.5f - Edge - 10, 120});
        if (i == 0) open.GetGameObject().AddComponent<NavigationMark>().first = true;
        // Each window is built the first time it opens: a garage visit that never customises pays
        // nothing for them.
        auto window = std::make_shared<Ref<GameObject>>();
        // The shared Ref remembers the finished window, so later presses return at once. The
        // builder is copied into the lambda because the table of items ends with this function.
        // The result is null if the area or the roster has gone.
        auto build = [menuRef, areaRef, rosterRef, window, build = item.build]() -> GameObject* {
            if (GameObject* built = window->Get()) return built;
            GameObject* a = areaRef.Get();
            Menu::CarSelection* cars = rosterRef.Get();
            if (!a || !cars) return nullptr;
            Scene& scene = a->GetScene();
            scene.BeginBuild(); // its objects come alive together, with their fields set
            Button* back = nullptr;
            GameObject& built = build(*a, *cars, back);
            // At this point the shared Ref is still empty; it is set after EndBuild, and the
            // handler reads it only when BACK is pressed. `back` is used unchecked, so every
            // builder must set it.
            back->onClick.AddCall([menuRef, window] {
                if (GameObject* w = window->Get()) w->SetActive(false);
                if (GameObject* m = menuRef.Get()) m->SetActive(true);
                Menu::HeaderButton::ReturnToCustomize();
            });
            scene.EndBuild();
            *window = &built;
            return &built;
        };
        // The menu is hidden only once there is a window to show, so a build that returns null
        // leaves the player on the menu and not on an empty screen.
        open.onClick.AddCall([menuRef, build, camera = item.camera] {
            GameObject* w = build();
            if (!w) return;
            if (GameObject* m = menuRef.Get()) m->SetActive(false);
            w->SetActive(true);
            camera();
        });
    }
}

} // namespace Vordane
