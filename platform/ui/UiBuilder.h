#pragma once
// Helpers for scene builders: a canvas, boxes, images, labels and ready-styled buttons, sliders and
// toggles in a plain grey look (a game passes its own UiStyle). Each returns the main component; its object is
// GetGameObject() and its box RectTransform::Of(object). Objects are named as given so input
// scripts can click them by name; inner parts have fixed names ("Label", "Fill", "Handle", ...).
#include <string>

#include "platform/core/Scene.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiTypes.h"

namespace Platform::Ui {

class Button;
class Image;
class Label;
class RectTransform;
class Slider;
class Toggle;

struct UiStyle {
    Color accent{0.42f, 0.42f, 0.42f};  // buttons, fills, checked boxes
    Color onAccent = Color::White();    // text and icons on the accent
    Color surface{0.94f, 0.94f, 0.94f}; // panels, handles, unchecked boxes
    Color track{0.8f, 0.8f, 0.8f};      // slider tracks
    Color text{0.12f, 0.12f, 0.12f};    // text on surfaces
    float cornerRadius = 28.0f;         // canvas units
    float fontSize = 40.0f;
    FontFace font = FontFace::Bold;
    float shade = 0.86f;                // bottom brightness of the top-lit gradient (1: flat)
};

// A root object with a RectTransform and a Canvas (1920 × 1080 reference, match 0.5).
GameObject& CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);
// A child UI object with a centred 100 × 100 box.
RectTransform& CreateBox(GameObject& parent, std::string name);
// An image filling its parent; place it with RectTransform::Of(image.GetGameObject()).
Image& CreateImage(GameObject& parent, std::string name, Color color, const Sprite& sprite = {},
                   ImageType type = ImageType::Simple);
// A rounded panel (sliced), 600 × 400, centred.
Image& CreatePanel(GameObject& parent, std::string name, const UiStyle& style = {});
// A label filling its parent, centred text.
Label& CreateLabel(GameObject& parent, std::string name, std::string text, float fontSize = 36.0f,
                   Color color = Color::White());
// A 320 × 110 rounded accent button with a centred label (auto-sized down to fit), centred.
Button& CreateButton(GameObject& parent, std::string name, std::string text, const UiStyle& style = {});
// A 110 × 110 round accent button showing an icon.
Button& CreateIconButton(GameObject& parent, std::string name, Icon icon, const UiStyle& style = {});
// A 560 × 56 left-to-right slider: track, accent fill and a round handle.
Slider& CreateSlider(GameObject& parent, std::string name, float min, float max, float value,
                     const UiStyle& style = {});
// A 400 × 64 check box with a label on its right.
Toggle& CreateToggle(GameObject& parent, std::string name, bool on, std::string text, const UiStyle& style = {});

} // namespace Platform::Ui
