#pragma once
// The colour controls of the paint, glass and neon windows: a hue bar (a plain slider, 0..1) and a
// saturation-value box. The box (`BoxSlider`) is dragged in two directions, x saturation and y
// value; two companion sliders along its edges carry the same values for the keys and the pad,
// which step one direction at a time. Its picture (`ColorBox`) is worked out from the hue bar and
// rebuilt only when the hue moves.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class Texture;
}
namespace Platform::Ui {
class RawImage;
class RectTransform;
class Slider;
} // namespace Platform::Ui

namespace Vordane::Menu {

class BoxSlider : public Platform::Component, public Platform::Ui::DragHandler {
public:
    Platform::Ref<Platform::Ui::RectTransform> _clickRect;  // the square; values from its lower-left corner
    Platform::Ref<Platform::Ui::RectTransform> _handleRect; // the marker, a child of the square
    Platform::Ref<Platform::Ui::Slider> _xSlider, _ySlider;   // the companions (either may be missing)
    Platform::WiredEvent<> OnValueChanged;

    void OnDrag(const Platform::Ui::PointerEvent& event) override;
    // Moves the marker and the companions; raises OnValueChanged.
    void SetValue(float x, float y);
    // The same without raising (a window loading what the car shows).
    void SetValueWithoutNotify(float x, float y);
    Platform::Vector2 GetValue() const { return _value; }

    void OnCreate() override;
    void OnDestroy() override { _companions.Clear(); }

private:
    void Set(float x, float y, bool notify);
    Platform::Vector2 _value;
    Platform::ConnectionSet _companions;
};

class ColorBox : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Slider> _hSlider; // none: the red box (hue 0)
    int _textureWidth = 128;
    int _textureHeight = 128;

    // Rewrites the picture for the hue bar's value: column i has saturation i / width, row j value
    // j / height (row 0 at the bottom).
    void RegenerateSVTexture();
    // How often the picture was worked out (a hue that did not move costs nothing).
    int Regenerations() const { return _regenerations; }
    const std::shared_ptr<Platform::Texture>& Texture() const { return _texture; }

    void OnCreate() override;
    void LateUpdate() override;

private:
    Platform::Ref<Platform::Ui::RawImage> _image;
    std::shared_ptr<Platform::Texture> _texture;
    float _shownHue = -1.0f;
    int _regenerations = 0;
};

} // namespace Vordane::Menu
