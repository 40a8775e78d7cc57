/*
 * Puts local rects and quads into the draw list in screen space, as a plain rect when the
 * transform has no rotation or skew and as four transformed corners otherwise.
 */
#include "platform/ui/UiMesh.h"

namespace Platform::Ui::UiMesh {

void AddRect(DrawList2D& out, const Affine2D& m, const Rect& local, const Rect& uv, Color32 color, const Texture* texture) {
    if (local.width <= 0.0f || local.height <= 0.0f) return;
    if (m.IsAxisAligned()) {
        // The common unrotated case: no per-corner transform needed.
        Vector2 a = m.Apply(local.Min()), b = m.Apply(local.Max());
        Vector2 uvA = uv.Min(), uvB = uv.Max();
        // A negative scale flips the corners: x from 0 to 10 scaled by -1 lands at 0 and -10.
        // Swapping keeps a as the minimum, and swapping the uvs along with it keeps the picture
        // mirrored.
        if (a.x > b.x) std::swap(a.x, b.x), std::swap(uvA.x, uvB.x);
        if (a.y > b.y) std::swap(a.y, b.y), std::swap(uvA.y, uvB.y);
        out.AddRect(a, b, color, texture, uvA, uvB);
        return;
    }
    const Vector2 corners[4] = {local.Min(), {local.XMax(), local.y}, local.Max(), {local.x, local.YMax()}};
    const Vector2 uvs[4] = {uv.Min(), {uv.XMax(), uv.y}, uv.Max(), {uv.x, uv.YMax()}};
    AddQuad(out, m, corners, uvs, color, texture);
}

void AddQuad(DrawList2D& out, const Affine2D& m, const Vector2 (&local)[4], const Vector2 (&uv)[4], Color32 color,
             const Texture* texture) {
    const Vector2 screen[4] = {m.Apply(local[0]), m.Apply(local[1]), m.Apply(local[2]), m.Apply(local[3])};
    out.AddQuad(screen, uv, color, texture);
}

} // namespace Platform::Ui::UiMesh
