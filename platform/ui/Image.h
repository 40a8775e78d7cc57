#pragma once
// A sprite (or a plain colour) in a box: stretched (Simple), nine-sliced with fixed corners (Sliced)
// or partly shown (Filled: a bar or a clock-wise pie of fillAmount). Without a sprite it draws a
// plain rectangle from the UI atlas's white block, so it batches with text and shapes.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Platform::Ui {

class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    bool fillCenter = true;                      // Sliced: draw the middle
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;    // Radial360: where the pie starts (Top = 12 o'clock)
    bool fillClockwise = true;                   // Radial360
    float fillAmount = 1.0f;                     // 0..1
    bool preserveAspect = false;                 // Simple and Filled: fit the sprite's aspect, centred

    // Sets the box to the sprite's native size.
    void SetNativeSize();

    void Populate(DrawList2D& out, const GraphicContext& context) override;

private:
    void PopulateSliced(DrawList2D& out, const GraphicContext& c, const Rect& r, const Rect& uv, const Texture* t);
    void PopulateFilled(DrawList2D& out, const GraphicContext& c, const Rect& r, const Rect& uv, const Texture* t);
};

} // namespace Platform::Ui
