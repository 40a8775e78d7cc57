#pragma once
// Root of a UI tree, drawn over the 3D scene (screen-space overlay). Its box always covers the whole
// screen; with ScaleWithScreenSize one canvas unit is one pixel of the reference resolution, scaled
// to the real screen by a blend of the width and height ratios. Canvases draw in increasing sort
// order (ties in the order they were enabled), so a higher sort order is on top and hit first.
// Put it on a root object (with a RectTransform; CreateCanvas in UiBuilder.h does both); a canvas
// below another canvas is treated as a plain UI object.
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace Platform::Ui {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    static constexpr Vector2 DefaultReferenceResolution{1920.0f, 1080.0f};

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution = DefaultReferenceResolution;
    // 0 follows the width, 1 the height; blended in log space so 0.5 is the geometric mean.
    float matchWidthOrHeight = 0.5f;
    // Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1.0f;
    int sortOrder = 0;

    // Pixels per canvas unit for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    float CurrentScale() const;
    // No Canvas above this one.
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable bool warned_ = false;
};

} // namespace Platform::Ui
