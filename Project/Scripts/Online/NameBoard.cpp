/*
 * Draws a name into a texture of its own and shows it on an upright quad. RenderName lays the text
 * out, sizes the texture to fit, paints a rounded plate and blends the glyphs over it; Rebuild
 * turns that into a mesh and material on the object's renderer. SetText may come before OnCreate:
 * the text is then only kept, and OnCreate builds the board.
 */
#include "Scripts/Online/NameBoard.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAtlas.h"

namespace Vordane::Online {

using namespace Platform;

namespace {

constexpr int PixelHeight = 64;     // texture rows: sharp at the distance a label is read from
constexpr float FontShare = 0.62f;  // of the plate's height
constexpr float PadShare = 0.45f;   // left and right margins, of the plate's height

// Expects t within 0 to 1, which keeps the result in byte range: from 100 to 200 at 0.25 gives
// 125.
uint8_t Lerp8(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

// One quad standing on its object's origin (so it grows upwards when scaled), wound to face -Z, uvs
// 0..1 with v up.
MeshPtr Quad(float width, float height) {
    auto mesh = std::make_shared<Mesh>("NameBoard");
    const float x = width * 0.5f;
    const Vector3 toViewer{0.0f, 0.0f, -1.0f};
    mesh->Vertices() = {{{-x, 0, 0}, toViewer, {0, 0}},
                        {{-x, height, 0}, toViewer, {0, 1}},
                        {{x, height, 0}, toViewer, {1, 1}},
                        {{x, 0, 0}, toViewer, {1, 0}}};
    mesh->Indices() = {0, 1, 2, 0, 2, 3};
    mesh->Apply();
    return mesh;
}

} // namespace

std::shared_ptr<Texture> RenderName(const std::string& text, int pixelHeight, Color32 plate, Color32 ink) {
    using namespace Platform::Ui;
    // At 64 rows this is 40 pixels (39.68 rounded), and the margin below is 29 (28.8 rounded).
    const int fontPixels = std::max(1, int(std::lround(float(pixelHeight) * FontShare)));
    const int pad = int(std::lround(float(pixelHeight) * PadShare));
    TextSettings settings;
    settings.font = FontFace::Bold;
    settings.fontSize = float(fontPixels);
    settings.horizontal = HorizontalAlign::Left;
    settings.vertical = VerticalAlign::Middle;
    settings.wordWrap = false;
    TextLayoutResult laid;
    // The box is as high as the texture, so the middle alignment centres the line on the plate.
    // Its width only has to be ample, since wrapping is off.
    TextLayout::Run(DecodeUtf8(text), settings, {4096.0f, float(pixelHeight)}, laid);
    // A text 100 pixels wide gives 100 + 2 * 29 = 158. The plate is never narrower than it is
    // high, which also keeps the clamp bounds below in order.
    const int width = std::max(pixelHeight, int(std::ceil(laid.preferredSize.x)) + 2 * pad);
    // Starts as the plate's colour at zero alpha, so filtering and mipmaps do not pull another
    // colour into the edge.
    auto texture = std::make_shared<Texture>(width, pixelHeight, Color32(plate.r, plate.g, plate.b, 0));

    // The plate: a pill, its ends as round as the plate is high.
    const float radius = float(pixelHeight) * 0.5f;
    for (int y = 0; y < pixelHeight; ++y)
        for (int x = 0; x < width; ++x) {
            // The nearest point on the pill's centre line. Between the two ends dx is zero and
            // only the height counts; beyond them the distance is measured from the centre of the
            // end circle.
            const float cx = std::clamp(float(x) + 0.5f, radius, float(width) - radius);
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - radius;
            // The half pixel softens the rim: a pixel centre exactly on the edge gets 0.5, while
            // the corner pixel of a 64-row plate, about 44.5 from the centre against a radius of
            // 32, gets 0.
            const float cover = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            texture->SetPixel(x, y, Color32(plate.r, plate.g, plate.b, uint8_t(std::lround(float(plate.a) * cover))));
        }

    // The glyphs, from the UI atlas (copied at once: the next glyph may move the atlas's shelves).
    FontCache& fonts = FontCache::Shared();
    for (const LaidGlyph& g : laid.glyphs) {
        const GlyphBitmap bitmap = fonts.Glyph(FontFace::Bold, fontPixels, g.codepoint);
        // Glyphs without pixels are skipped; the gap they leave is already in the other glyphs'
        // positions.
        if (bitmap.Empty()) continue;
        const Texture& atlas = *UiAtlas::Shared().GetTexture();
        const int left = pad + int(std::lround(g.x)) + bitmap.left;
        // Rows count upwards, so this is the glyph's lowest row: baseline 22, top 28 and height 30
        // give 20.
        const int bottom = int(std::lround(g.baseline)) + bitmap.top - bitmap.atlas.height;
        for (int row = 0; row < bitmap.atlas.height; ++row)
            for (int col = 0; col < bitmap.atlas.width; ++col) {
                const int x = left + col, y = bottom + row;
                if (x < 0 || y < 0 || x >= width || y >= pixelHeight) continue;
                const float a = float(atlas.GetPixel(bitmap.atlas.x + col, bitmap.atlas.y + row).a) / 255.0f;
                if (a <= 0.0f) continue;
                const Color32 under = texture->GetPixel(x, y);
                // Taking the larger alpha keeps soft glyph edges from making holes in the plate:
                // over a plate alpha of 160, opaque ink at half coverage gives 128, and 160 stays.
                texture->SetPixel(x, y, Color32(Lerp8(under.r, ink.r, a), Lerp8(under.g, ink.g, a), Lerp8(under.b, ink.b, a),
                                                std::max(under.a, uint8_t(std::lround(float(ink.a) * a)))));
            }
    }
    texture->mipmaps = true; // built once; read from afar
    texture->Apply();
    return texture;
}

void NameBoard::OnCreate() {
    _created = true;
    Rebuild();
}

void NameBoard::SetText(std::string text) {
    // The same text is skipped only once a texture exists, which saves painting it again.
    if (text == _text && _texture) return;
    _text = std::move(text);
    if (_created) Rebuild();
}

void NameBoard::Rebuild() {
    _texture = RenderName(_text, PixelHeight, plate, ink);
    // The width follows the texture's proportions, so letters are not stretched: 158 by 64 pixels
    // at height 0.5 is about 1.23 wide.
    _width = height * float(_texture->Width()) / float(_texture->Height());
    auto material = Material::Create(ShaderKind::Unlit, Color::White());
    material->SetBlend(BlendMode::Alpha);
    material->SetMainTexture(_texture);
    MeshRenderer* renderer = GetGameObject().GetComponent<MeshRenderer>();
    // A later rebuild reuses the renderer and replaces only its mesh and material.
    if (!renderer) renderer = &GetGameObject().AddComponent<MeshRenderer>();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    renderer->cullDistance = visibleDistance;
    renderer->SetMesh(Quad(_width, height));
    renderer->SetSharedMaterial(std::move(material));
}

} // namespace Vordane::Online
