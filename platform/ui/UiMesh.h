#pragma once
// Quad emission for graphics: local canvas-unit geometry through a rect's screen transform into the
// draw list, with uv coordinates in texture space.
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiTypes.h"

namespace Platform::Ui {

namespace UiMesh {

// The local rect `local` showing the texture's uv rect (uv.x, uv.y, width, height in 0..1).
void AddRect(DrawList2D& out, const Affine2D& toScreen, const Rect& local, const Rect& uv, Color32 color,
             const Texture* texture);
// Any convex local quad (bottom-left, bottom-right, top-right, top-left) with its uvs.
void AddQuad(DrawList2D& out, const Affine2D& toScreen, const Vector2 (&local)[4], const Vector2 (&uv)[4],
             Color32 color, const Texture* texture);

} // namespace UiMesh
} // namespace Platform::Ui
