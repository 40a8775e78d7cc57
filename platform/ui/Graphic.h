#pragma once
// Base of everything a canvas draws (images, raw images, labels). Its colour is multiplied by a tint
// that control transitions fade (CrossFadeColor), a fade alpha (CrossFadeAlpha) and the alpha of the
// opacity groups above it; the result is the vertex colour (straight alpha). Fades run on unscaled
// time, so they finish while the game is paused. A graphic with raycastTarget set receives pointer
// hits over its box (even when fully transparent).
#include <algorithm>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiTypes.h"

namespace Platform::Ui {

class RectTransform;

struct GraphicContext {
    const RectTransform& rect;
    Color color;       // final vertex colour
    float canvasScale; // pixels per canvas unit
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void CrossFadeColor(Color target, float seconds);
    void CrossFadeAlpha(float target, float seconds);
    Color Tint() const { return tint_.current; }
    float FadeAlpha() const { return fade_.current; }

    // Appends this graphic's quads in screen pixels.
    virtual void Populate(DrawList2D& out, const GraphicContext& context) = 0;

private:
    friend class LayoutPass;
    template <class T>
    struct Fade {
        T from{}, to{}, current{};
        float elapsed = 0.0f, duration = 0.0f;
        void Start(T target, float seconds) {
            from = current;
            to = target;
            elapsed = 0.0f;
            duration = seconds;
            if (seconds <= 0.0f) current = target;
        }
        void Advance(float dt);
    };
    void AdvanceFades(float dt) {
        tint_.Advance(dt);
        fade_.Advance(dt);
    }
    Fade<Color> tint_{Color::White(), Color::White(), Color::White()};
    Fade<float> fade_{1.0f, 1.0f, 1.0f};
};

template <class T>
void Graphic::Fade<T>::Advance(float dt) {
    if (elapsed >= duration) {
        current = to;
        return;
    }
    elapsed += dt;
    const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    current = from + (to - from) * t;
}

} // namespace Platform::Ui
