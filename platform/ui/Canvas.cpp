/*
 * Works out how many pixels a canvas unit covers and keeps the canvas registered with the UiSystem
 * while it is enabled. Unusable settings fall back to fixed values, so the scale does not become
 * zero or NaN through them.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiSystem.h"

namespace Platform::Ui {

float Canvas::ScaleFor(int width, int height) const {
    if (width <= 0 || height <= 0) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        if (std::isfinite(scaleFactor) && scaleFactor > 0.0f) return scaleFactor;
        // warned_ is shared by both modes, so a canvas logs one warning at most, not one per call.
        if (!warned_) Log::Warning("UI: canvas \"" + Name() + "\" has a scale factor that is not positive; using 1");
        warned_ = true;
        return 1.0f;
    }
    Vector2 reference = referenceResolution;
    if (!(std::isfinite(reference.x) && std::isfinite(reference.y) && reference.x > 0.0f && reference.y > 0.0f)) {
        if (!warned_) Log::Warning("UI: canvas \"" + Name() + "\" has an unusable reference resolution; using 1920x1080");
        warned_ = true;
        reference = DefaultReferenceResolution;
    }
    const float match = std::isfinite(matchWidthOrHeight) ? Math::Clamp01(matchWidthOrHeight) : 0.5f;
    const float logWidth = std::log2(float(width) / reference.x);
    const float logHeight = std::log2(float(height) / reference.y);
    // A 3840x1080 screen against 1920x1080 gives logs 1 and 0; a match of 0.5 blends them to 0.5,
    // and 2^0.5 is a scale of about 1.41.
    return std::exp2(Math::Lerp(logWidth, logHeight, match));
}

float Canvas::CurrentScale() const { return ScaleFor(Screen::Width(), Screen::Height()); }

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (auto* ui = GetRuntime().GetService<UiSystem>()) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetRuntime().GetService<UiSystem>()) ui->UnregisterCanvas(*this);
}

} // namespace Platform::Ui
