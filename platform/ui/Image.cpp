/*
 * Turns a sprite or a plain colour into quads for the draw list. Populate works out the texture,
 * its uv rectangle and the box, then adds a single quad or hands them to the sliced or filled
 * path. Those paths cut box and uv at matching places, so the sprite is revealed or stretched
 * without slipping. Positions stay in the rect's local space, with y upwards, and LocalToScreen is
 * passed along with each quad.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiMesh.h"

namespace Platform::Ui {
namespace {

// Shrinks one side of the box and centres the result. A 50 x 50 sprite in a 200 x 100 box has
// aspect 1 against 2, so the width becomes 100 and x moves by 50. An empty box or sprite returns
// the box unchanged, which also avoids dividing by zero.
Rect FitAspect(const Rect& box, Vector2 native) {
    if (native.x <= 0 || native.y <= 0 || box.width <= 0 || box.height <= 0) return box;
    const float aspect = native.x / native.y;
    Rect r = box;
    if (box.width / box.height > aspect) {
        r.width = box.height * aspect;
        r.x += (box.width - r.width) * 0.5f;
    } else {
        r.height = box.width / aspect;
        r.y += (box.height - r.height) * 0.5f;
    }
    return r;
}

// Point of a rect and its matching uv, both given as fractions across the rect.
struct Mapper {
    const Rect& r;
    const Rect& uv;
    Vector2 Pos(float fx, float fy) const { return {r.x + r.width * fx, r.y + r.height * fy}; }
    Vector2 Uv(float fx, float fy) const { return {uv.x + uv.width * fx, uv.y + uv.height * fy}; }
};

} // namespace

void Image::SetNativeSize() {
    if (!sprite.HasTexture()) return;
    if (auto* rt = GetComponent<RectTransform>()) {
        const Vector2 size = sprite.NativeSize();
        // Axis 0 is the width and axis 1 the height.
        rt->SetSizeWithCurrentAnchors(0, size.x);
        rt->SetSizeWithCurrentAnchors(1, size.y);
    }
}

void Image::Populate(DrawList2D& out, const GraphicContext& c) {
    const Texture* texture = sprite.HasTexture() ? sprite.texture.get() : UiAtlas::Shared().GetTexture().get();
    Rect uv;
    if (sprite.HasTexture()) {
        const Rect px = sprite.PixelRect();
        const float tw = float(texture->Width()), th = float(texture->Height());
        uv = {px.x / tw, px.y / th, px.width / tw, px.height / th};
    } else {
        const Vector2 white = UiAtlas::Shared().WhiteUv();
        // A uv rectangle of zero size makes every corner sample the same white point, however the
        // box is cut up later.
        uv = {white.x, white.y, 0.0f, 0.0f};
    }
    Rect box = c.rect.LocalRect();
    // Sliced images are left out because their borders already absorb a change of aspect.
    if (preserveAspect && sprite.HasTexture() && type != ImageType::Sliced) box = FitAspect(box, sprite.NativeSize());
    switch (type) {
    case ImageType::Simple:
        UiMesh::AddRect(out, c.rect.LocalToScreen(), box, uv, Color32::FromColor(c.color), texture);
        break;
    case ImageType::Sliced: PopulateSliced(out, c, box, uv, texture); break;
    case ImageType::Filled: PopulateFilled(out, c, box, uv, texture); break;
    }
}

void Image::PopulateSliced(DrawList2D& out, const GraphicContext& c, const Rect& r, const Rect& uv, const Texture* t) {
    const Color32 color = Color32::FromColor(c.color);
    const Affine2D& m = c.rect.LocalToScreen();
    // Borders are stored in sprite pixels; dividing by this turns them into canvas units, so 20
    // pixels at 2 pixels per unit take up 10 units.
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1.0f;
    const Rect px = sprite.PixelRect();
    const Borders b = sprite.HasTexture() ? sprite.border : Borders{};
    if (b.IsZero() || px.width <= 0 || px.height <= 0) {
        UiMesh::AddRect(out, m, r, uv, color, t);
        return;
    }
    // Borders in canvas units, shrunk together when the box is smaller than both of them.
    float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
    // Left and right borders of 30 each in a box 40 wide get k = 40 / 60 and become 20 each, so
    // the columns meet without overlapping and the middle has no width.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k, top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.y, r.y + bottom, r.YMax() - top, r.YMax()};
    // The uv cuts use the original pixel borders, not the shrunk ones, so a squeezed corner still
    // shows its whole piece of the sprite.
    const float us[4] = {uv.x, uv.x + uv.width * b.left / px.width, uv.XMax() - uv.width * b.right / px.width, uv.XMax()};
    const float vs[4] = {uv.y, uv.y + uv.height * b.bottom / px.height, uv.YMax() - uv.height * b.top / px.height, uv.YMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            UiMesh::AddRect(out, m, Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}),
                            Rect::MinMax({us[i], vs[j]}, {us[i + 1], vs[j + 1]}), color, t);
        }
}

void Image::PopulateFilled(DrawList2D& out, const GraphicContext& c, const Rect& r, const Rect& uv, const Texture* t) {
    // Infinity and NaN count as empty; other values are clamped to 0..1.
    const float amount = std::isfinite(fillAmount) ? Math::Clamp01(fillAmount) : 0.0f;
    if (amount <= 0.0f) return;
    const Color32 color = Color32::FromColor(c.color);
    const Affine2D& m = c.rect.LocalToScreen();
    const Mapper map{r, uv};
    // Bars treat each origin other than Right, or Top for a vertical one, as the left or bottom
    // edge. An amount of 0.25 from the right covers the fractions 0.75 to 1, and the uv is cut
    // alike, so the sprite is uncovered rather than squashed.
    if (fillMethod != FillMethod::Radial360) {
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == FillOrigin::Right) x0 = 1.0f - amount;
            else x1 = amount;
        } else {
            if (fillOrigin == FillOrigin::Top) y0 = 1.0f - amount;
            else y1 = amount;
        }
        const Vector2 a = map.Pos(x0, y0), b = map.Pos(x1, y1);
        const Vector2 ua = map.Uv(x0, y0), ub = map.Uv(x1, y1);
        UiMesh::AddRect(out, m, Rect::MinMax(a, b), Rect::MinMax(ua, ub), color, t);
        return;
    }
    if (amount >= 1.0f) {
        UiMesh::AddRect(out, m, r, uv, color, t);
        return;
    }
    // A pie from the centre: four quadrant quads, each cut by the sweep's end ray. Work in fractions
    // of the box with the centre at (0.5, 0.5); the sweep starts at the origin edge's middle.
    float startAngle = Math::Pi * 0.5f; // Top
    if (fillOrigin == FillOrigin::Right) startAngle = 0.0f;
    else if (fillOrigin == FillOrigin::Bottom) startAngle = -Math::Pi * 0.5f;
    else if (fillOrigin == FillOrigin::Left) startAngle = Math::Pi;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    // Where a ray from the centre at this angle leaves the unit box.
    const auto edgePoint = [](float angle) {
        const float cx = std::cos(angle), cy = std::sin(angle);
        // Scaling by the larger component puts the point on the box's edge: at 45 degrees k is
        // about 0.707 and the point is (1, 1). The larger component is at least about 0.707, so
        // the divisor is never zero.
        const float k = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
        return Vector2(0.5f + cx * k, 0.5f + cy * k);
    };
    const float sweep = amount * 2.0f * Math::Pi;
    // Each step covers up to 90 degrees, from the middle of one edge to the middle of the next,
    // with one box corner halfway. An amount of 0.3 sweeps 108 degrees: a full first quadrant,
    // then 18 degrees of the second, and the loop stops at the third.
    for (int q = 0; q < 4; ++q) {
        const float q0 = float(q) * Math::Pi * 0.5f;
        if (q0 >= sweep) break;
        const float q1 = std::min(sweep, q0 + Math::Pi * 0.5f);
        const float a0 = startAngle + dir * q0;
        const float a1 = startAngle + dir * q1;
        const float amid = startAngle + dir * (q0 + Math::Pi * 0.25f);
        // Corners 2 and 3 start out equal, so a piece of 45 degrees or less is a triangle drawn as
        // a quad. A longer piece moves corner 2 out to the box corner; without that the sweep
        // would be cut off straight.
        Vector2 f[4] = {{0.5f, 0.5f}, edgePoint(a0), edgePoint(a1), edgePoint(a1)};
        if (q1 - q0 > Math::Pi * 0.25f) f[2] = edgePoint(amid); // the quadrant's corner lies inside the sweep
        Vector2 pos[4], uvs[4];
        for (int i = 0; i < 4; ++i) {
            pos[i] = map.Pos(f[i].x, f[i].y);
            uvs[i] = map.Uv(f[i].x, f[i].y);
        }
        // A clockwise sweep runs against the draw list's counter-clockwise corner order.
        if (fillClockwise) {
            // Swapping 1 and 3 reverses the winding while the centre and the far corner keep their
            // places; uvs must be swapped with the positions.
            std::swap(pos[1], pos[3]);
            std::swap(uvs[1], uvs[3]);
        }
        UiMesh::AddQuad(out, m, pos, uvs, color, t);
    }
}

} // namespace Platform::Ui
