#pragma once
// A texture shown as it is through a uv rect (the colour picker's generated box, camera pictures).
// Change the texture's pixels and call its Apply(); without a texture it draws its plain colour.
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace Platform::Ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // 0..1, v up

    void Populate(DrawList2D& out, const GraphicContext& context) override;
};

} // namespace Platform::Ui
