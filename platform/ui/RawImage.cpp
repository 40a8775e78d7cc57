/*
 * Draws the box as a single rectangle in the given colour, through the texture if there is one and
 * otherwise through the UI atlas.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiMesh.h"

namespace Platform::Ui {

void RawImage::Populate(DrawList2D& out, const GraphicContext& c) {
    const Color32 color = Color32::FromColor(c.color);
    if (texture) {
        UiMesh::AddRect(out, c.rect.LocalToScreen(), c.rect.LocalRect(), uvRect, color, texture.get());
        return;
    }
    // A zero-sized uv rect keeps the whole box on the white point.
    const Vector2 white = UiAtlas::Shared().WhiteUv();
    UiMesh::AddRect(out, c.rect.LocalToScreen(), c.rect.LocalRect(), {white.x, white.y, 0, 0}, color,
                    UiAtlas::Shared().GetTexture().get());
}

} // namespace Platform::Ui
