/*
 * Builds ready-made controls as small trees of game objects under a parent in the same scene. Each
 * builder makes a box, adds the components, creates the child images and labels, and links them to
 * the control before returning it. CreateImage and CreateLabel stretch their box over the parent,
 * so callers that want another placement set it afterwards. Colours, corner radius and fonts come
 * from UiStyle, while most sizes are fixed here in canvas units.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace Platform::Ui {
namespace {

// Bakes a gradient from white down to a grey of style.shade. The image colour multiplies it, so
// one sprite shades any tint towards the bottom.
Sprite Rounded(const UiStyle& style, float radius) {
    return Sprites::RoundedRect(radius, Color::White(), Color(style.shade, style.shade, style.shade, 1.0f));
}

} // namespace

GameObject& CreateCanvas(Scene& scene, std::string name, int sortOrder) {
    GameObject& go = scene.CreateObject(std::move(name));
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>().sortOrder = sortOrder;
    return go;
}

RectTransform& CreateBox(GameObject& parent, std::string name) {
    GameObject& go = parent.GetScene().CreateObject(std::move(name), parent);
    return go.AddComponent<RectTransform>();
}

Image& CreateImage(GameObject& parent, std::string name, Color color, const Sprite& sprite, ImageType type) {
    RectTransform& rt = CreateBox(parent, std::move(name));
    rt.Stretch();
    Image& image = rt.GetGameObject().AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    image.type = type;
    return image;
}

Image& CreatePanel(GameObject& parent, std::string name, const UiStyle& style) {
    Image& panel = CreateImage(parent, std::move(name), style.surface, Sprites::RoundedRect(style.cornerRadius), ImageType::Sliced);
    // Replaces the stretch set by CreateImage with a fixed box of 600 by 400.
    RectTransform::Of(panel.GetGameObject())->Place({0.5f, 0.5f}, {0, 0}, {600, 400});
    return panel;
}

Label& CreateLabel(GameObject& parent, std::string name, std::string text, float fontSize, Color color) {
    RectTransform& rt = CreateBox(parent, std::move(name));
    rt.Stretch();
    Label& label = rt.GetGameObject().AddComponent<Label>();
    label.SetText(std::move(text));
    label.fontSize = fontSize;
    label.color = color;
    label.horizontalAlign = HorizontalAlign::Center;
    label.verticalAlign = VerticalAlign::Middle;
    return label;
}

Button& CreateButton(GameObject& parent, std::string name, std::string text, const UiStyle& style) {
    RectTransform& rt = CreateBox(parent, std::move(name));
    rt.sizeDelta = {320, 110};
    GameObject& go = rt.GetGameObject();
    Image& face = go.AddComponent<Image>();
    face.sprite = Rounded(style, style.cornerRadius);
    face.type = ImageType::Sliced;
    face.color = style.accent;
    Button& button = go.AddComponent<Button>();
    button.targetGraphic = &face;
    Label& label = CreateLabel(go, "Label", std::move(text), style.fontSize, style.onAccent);
    RectTransform::Of(label.GetGameObject())->Stretch(16, 8, 16, 8);
    label.font = style.font;
    // With wrapping off, a long caption shrinks instead of taking a second line, going from the
    // style's size down to 14 at the smallest.
    label.autoSize = true;
    label.minFontSize = 14;
    label.maxFontSize = style.fontSize;
    label.wordWrap = false;
    label.shadowColor = Color(0, 0, 0, 0.18f);
    return button;
}

Button& CreateIconButton(GameObject& parent, std::string name, Icon icon, const UiStyle& style) {
    RectTransform& rt = CreateBox(parent, std::move(name));
    rt.sizeDelta = {110, 110};
    GameObject& go = rt.GetGameObject();
    Image& face = go.AddComponent<Image>();
    // Half of the 110 unit side, which makes the face a full circle.
    face.sprite = Rounded(style, 55);
    face.type = ImageType::Sliced;
    face.color = style.accent;
    Button& button = go.AddComponent<Button>();
    button.targetGraphic = &face;
    Image& glyph = CreateImage(go, "Icon", style.onAccent, Sprites::IconSprite(icon));
    // Insets of 22 leave the icon a 66 unit square inside the 110 unit face.
    RectTransform::Of(glyph.GetGameObject())->Stretch(22, 22, 22, 22);
    glyph.preserveAspect = true;
    // Leaves pointer hits to the face behind it, which belongs to the button.
    glyph.raycastTarget = false;
    return button;
}

Slider& CreateSlider(GameObject& parent, std::string name, float min, float max, float value, const UiStyle& style) {
    constexpr float HandleSize = 56.0f;
    RectTransform& rt = CreateBox(parent, std::move(name));
    rt.sizeDelta = {560, HandleSize};
    GameObject& go = rt.GetGameObject();
    Slider& slider = go.AddComponent<Slider>();

    Image& track = CreateImage(go, "Background", style.track, Sprites::RoundedRect(12), ImageType::Sliced);
    RectTransform& trackBox = *RectTransform::Of(track.GetGameObject());
    // The bar takes the middle 40% of the height, which is 22.4 of the 56 units. The fill area
    // uses the same anchors, so the fill lies exactly over the track.
    trackBox.SetAnchors({0.0f, 0.3f}, {1.0f, 0.7f});
    RectTransform& fillArea = CreateBox(go, "Fill Area");
    fillArea.SetAnchors({0.0f, 0.3f}, {1.0f, 0.7f});
    // CreateBox does not stretch, so the size is zeroed here to make the area match its anchors.
    fillArea.sizeDelta = {0, 0};
    Image& fill = CreateImage(fillArea.GetGameObject(), "Fill", style.accent, Sprites::RoundedRect(12), ImageType::Sliced);
    fill.raycastTarget = false;

    // The handle's centre travels between the track's ends, so the handle never hangs outside.
    RectTransform& slideArea = CreateBox(go, "Handle Slide Area");
    // At the default width of 560 the area runs from 28 to 532, giving the handle's centre 504
    // units of travel.
    slideArea.Stretch(HandleSize * 0.5f, 0, HandleSize * 0.5f, 0);
    Image& handle = CreateImage(slideArea.GetGameObject(), "Handle", style.surface, Sprites::IconSprite(Icon::Circle));
    RectTransform& handleBox = *RectTransform::Of(handle.GetGameObject());
    // Both x anchors are equal, so the width comes from sizeDelta alone, while the height follows
    // the slide area. At the default size that makes a 56 by 56 handle.
    handleBox.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    handleBox.sizeDelta = {HandleSize, 0.0f};
    // A radius of half the handle size turns the rounded outline into a circle around the handle.
    Image& ring = CreateImage(handle.GetGameObject(), "Ring", style.accent, Sprites::RoundedOutline(HandleSize * 0.5f, 4));
    ring.type = ImageType::Sliced;
    ring.raycastTarget = false;

    slider.fillRect = RectTransform::Of(fill.GetGameObject());
    slider.handleRect = &handleBox;
    slider.targetGraphic = &handle;
    // The range and the part references are in place before the value, so the value is set against
    // the final limits.
    slider.SetRange(min, max);
    slider.SetValueWithoutNotify(value);
    return slider;
}

Toggle& CreateToggle(GameObject& parent, std::string name, bool on, std::string text, const UiStyle& style) {
    constexpr float BoxSize = 56.0f;
    RectTransform& rt = CreateBox(parent, std::move(name));
    rt.sizeDelta = {400, 64};
    GameObject& go = rt.GetGameObject();
    Toggle& toggle = go.AddComponent<Toggle>();

    Image& box = CreateImage(go, "Background", style.accent, Rounded(style, 14), ImageType::Sliced);
    // A square at the left edge, centred vertically in the 64 unit row.
    RectTransform::Of(box.GetGameObject())->Place({0.0f, 0.5f}, {0, 0}, {BoxSize, BoxSize});
    Image& check = CreateImage(box.GetGameObject(), "Checkmark", style.onAccent, Sprites::IconSprite(Icon::Check));
    RectTransform::Of(check.GetGameObject())->Stretch(6, 6, 6, 6);
    check.preserveAspect = true;
    check.raycastTarget = false;
    Label& label = CreateLabel(go, "Label", std::move(text), style.fontSize * 0.8f, style.text);
    // The text starts at 74, which is the 56 unit box plus a gap of 18, and leaves 326 of the
    // default 400 units.
    RectTransform::Of(label.GetGameObject())->Stretch(BoxSize + 18, 0, 0, 0);
    label.horizontalAlign = HorizontalAlign::Left;
    label.font = style.font;
    label.raycastTarget = true; // the text is part of the control's hit area

    toggle.targetGraphic = &box;
    toggle.checkmark = &check;
    // Only stores the state and raises no event. The checkmark takes its alpha from it at the
    // first OnUiLayout, without a fade.
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

} // namespace Platform::Ui
