#include "Scripts/Menu/Customization/ColorPicker.h"

#include <algorithm>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace Vordane::Menu {

using namespace Platform;

void BoxSlider::OnCreate() {
    // A companion moved by a key or the pad moves the box in its one direction.
    if (Ui::Slider* x = _xSlider.Get())
        _companions.Add(x->ValueChanged.Connect([this](float value) { SetValue(value, _value.y); }));
    if (Ui::Slider* y = _ySlider.Get())
        _companions.Add(y->ValueChanged.Connect([this](float value) { SetValue(_value.x, value); }));
}

void BoxSlider::OnDrag(const Ui::PointerEvent& event) {
    const Ui::RectTransform* box = _clickRect.Get();
    if (!box) return;
    Vector2 local;
    if (!box->ScreenPointToLocal(event.position, local)) return;
    const Ui::Rect rect = box->LocalRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    // From the square's lower-left corner, held inside the square: past an edge is that edge.
    const float x = std::clamp(local.x - rect.x, 0.0f, rect.width);
    const float y = std::clamp(local.y - rect.y, 0.0f, rect.height);
    Set(x / rect.width, y / rect.height, true);
}

void BoxSlider::SetValue(float x, float y) { Set(x, y, true); }
void BoxSlider::SetValueWithoutNotify(float x, float y) { Set(x, y, false); }

void BoxSlider::Set(float x, float y, bool notify) {
    _value = {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
    // Anchored at the value's point of the square: (width x, height y) from its lower-left corner at
    // any size, laid out or not.
    if (Ui::RectTransform* handle = _handleRect.Get()) {
        handle->SetAnchors(_value, _value);
        handle->anchoredPosition = Vector2::Zero();
    }
    if (Ui::Slider* s = _xSlider.Get()) s->SetValueWithoutNotify(_value.x);
    if (Ui::Slider* s = _ySlider.Get()) s->SetValueWithoutNotify(_value.y);
    if (notify) OnValueChanged.Invoke();
}

void ColorBox::OnCreate() {
    _image = GetComponent<Ui::RawImage>();
    _texture = std::make_shared<Platform::Texture>(std::max(_textureWidth, 1), std::max(_textureHeight, 1));
    _texture->wrap = TextureWrap::Clamp;
    if (Ui::RawImage* image = _image.Get()) image->texture = _texture;
    RegenerateSVTexture();
}

void ColorBox::LateUpdate() {
    const Ui::Slider* hue = _hSlider.Get();
    if ((hue ? hue->Value() : 0.0f) != _shownHue) RegenerateSVTexture();
}

void ColorBox::RegenerateSVTexture() {
    const Ui::Slider* hue = _hSlider.Get();
    _shownHue = hue ? hue->Value() : 0.0f;
    const int w = _texture->Width(), h = _texture->Height();
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            _texture->SetPixel(i, j, Color32::FromColor(Color::HSVToRGB(_shownHue, float(i) / float(w), float(j) / float(h))));
    _texture->Apply();
    ++_regenerations;
}

} // namespace Vordane::Menu
