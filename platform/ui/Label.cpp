/*
 * Turns a label's text into cached atlas quads and appends them to the draw list. Populate first
 * calls EnsureLayout, which compares a key of everything the result depends on with the key of the
 * last run. TextLayout then places the glyphs in canvas units, and BuildQuads pairs each with its
 * bitmap in the shared atlas. Public fields such as fontSize may be changed freely, since their
 * values are compared on the next draw instead of through setters.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"

namespace Platform::Ui {
namespace {

// Screen coordinates are far inside int range; this stays inline where std::round is a call.
float RoundPixel(float v) { return float(int(v >= 0.0f ? v + 0.5f : v - 0.5f)); }

} // namespace

// Equal text leaves the revision alone, so setting the same string every frame costs one
// comparison and no new layout.
void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    codepoints_ = DecodeUtf8(text_);
    ++revision_;
}

// The joined string is complete before text_ is replaced, so the view may point into this label's
// own text.
void Label::AppendText(std::string_view more) {
    if (more.empty()) return;
    SetText(text_ + std::string(more));
}

TextSettings Label::Settings() const {
    const auto finite = [](float v) { return std::isfinite(v); };
    if (!(finite(fontSize) && finite(minFontSize) && finite(maxFontSize) && finite(lineSpacing))) {
        // The flag is never cleared, so a label logs this once even though Settings runs on every
        // draw.
        if (!warnedBadSize_) Log::Warning("UI: label \"" + Name() + "\" has a font size or line spacing that is not a number");
        warnedBadSize_ = true;
        TextSettings fallback;
        fallback.font = font;
        fallback.fontSize = 0.0f; // draws nothing rather than glyphs at impossible places
        return fallback;
    }
    TextSettings s;
    s.font = font;
    s.fontSize = fontSize;
    s.horizontal = horizontalAlign;
    s.vertical = verticalAlign;
    s.autoSize = autoSize;
    s.minFontSize = minFontSize;
    s.maxFontSize = maxFontSize;
    s.wordWrap = wordWrap;
    s.overflow = overflow;
    s.lineSpacing = lineSpacing;
    return s;
}

void Label::ForceLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) {
        EnsureLayout({0, 0}, 1.0f);
        return;
    }
    // The box must be laid out first, because the size and scale read next come from it.
    rt->LayoutNow();
    EnsureLayout(rt->Size(), rt->CanvasScale());
}

void Label::EnsureLayout(Vector2 box, float scale) {
    Key key{revision_, Settings(), box, scale, UiAtlas::Shared().GlyphGeneration(), FontCache::Shared().Revision()};
    if (laidOut_ && key.Same(key_)) return;
    // A change of scale or glyph generation alone keeps the line breaks and rebuilds just the
    // quads.
    if (!laidOut_ || !key.SameText(key_)) {
        TextLayout::Run(codepoints_, key.settings, box, result_);
        ++layoutRuns_;
    }
    BuildQuads(scale);
    // Rendering a glyph may have emptied the glyph shelves; build once more in the new generation.
    if (UiAtlas::Shared().GlyphGeneration() != key.glyphGeneration) {
        // Quads made before the shelves were emptied point at stale atlas pixels. The generation
        // is stored before the second build, so if that one empties them too, the keys differ and
        // the next call builds again.
        key.glyphGeneration = UiAtlas::Shared().GlyphGeneration();
        BuildQuads(scale);
    }
    key_ = key;
    laidOut_ = true;
}

void Label::BuildQuads(float scale) {
    quads_.clear();
    const float size = result_.fontSize;
    if (size <= 0.0f || result_.glyphs.empty()) return;
    scale = scale > 0.0f ? scale : 1.0f;
    const int ideal = int(std::lround(size * scale));
    // Size 36 at scale 1.5 gives 54 pixels and a unit of 1/1.5, so a 30 pixel wide bitmap covers
    // 20 canvas units. Size 200 at scale 2 wants 400, is clamped to 256 and gets a unit of
    // 200/256, which stretches the glyphs to full size.
    const int pixelSize = std::clamp(ideal, 1, FontCache::MaxPixelSize);
    // Canvas units per glyph pixel: one screen pixel per bitmap pixel unless the size was clamped.
    const float unit = pixelSize == ideal ? 1.0f / scale : size / float(pixelSize);
    FontCache& fonts = FontCache::Shared();
    quads_.reserve(result_.glyphs.size());
    for (const LaidGlyph& g : result_.glyphs) {
        const GlyphBitmap bitmap = fonts.Glyph(font, pixelSize, g.codepoint);
        if (bitmap.Empty()) continue;
        const float x = g.x + float(bitmap.left) * unit;
        const float top = g.baseline + float(bitmap.top) * unit;
        const float w = float(bitmap.atlas.width) * unit, h = float(bitmap.atlas.height) * unit;
        quads_.push_back({{x, top - h, w, h}, bitmap.atlas});
    }
}

void Label::Populate(DrawList2D& out, const GraphicContext& c) {
    EnsureLayout(c.rect.Size(), c.canvasScale);
    if (quads_.empty()) return;
    const Texture* texture = UiAtlas::Shared().GetTexture().get();
    const float tw = float(texture->Width()), th = float(texture->Height());
    const Affine2D& m = c.rect.LocalToScreen();
    // Quads are stored from the box's bottom-left corner; adding this moves them into the space
    // the matrix expects.
    const Vector2 origin = c.rect.LocalRect().Min();
    // Unrotated and unscaled beyond the canvas: put glyph corners on whole pixels for crisp text.
    const bool snap = m.IsAxisAligned() && std::fabs(m.a - c.canvasScale) < 1e-4f && std::fabs(m.d - c.canvasScale) < 1e-4f;
    const auto emit = [&](Vector2 offset, Color32 color) {
        for (const Quad& q : quads_) {
            const Rect uv{float(q.pixels.x) / tw, float(q.pixels.y) / th, float(q.pixels.width) / tw, float(q.pixels.height) / th};
            Rect local{q.local.x + origin.x + offset.x, q.local.y + origin.y + offset.y, q.local.width, q.local.height};
            if (snap) {
                const Vector2 a = m.Apply(local.Min());
                const Vector2 snapped{RoundPixel(a.x), RoundPixel(a.y)};
                // Just the corner is rounded. The size stays unrounded, and for an unclamped glyph
                // it already equals the bitmap's pixel size.
                out.AddRect(snapped, snapped + Vector2(local.width * m.a, local.height * m.d), color, texture, uv.Min(), uv.Max());
            } else {
                UiMesh::AddRect(out, m, local, uv, color, texture);
            }
        }
    };
    // Draw order matters: shadow, then outline, then the text on top. Both extras take the label's
    // final alpha, so they fade along with it.
    if (shadowColor.a > 0.0f) {
        Color shadow = shadowColor;
        shadow.a *= c.color.a;
        emit(shadowOffset, Color32::FromColor(shadow));
    }
    if (outlineColor.a > 0.0f && outlineWidth > 0.0f) {
        Color outline = outlineColor;
        outline.a *= c.color.a;
        const Color32 ring = Color32::FromColor(outline);
        // Eight directions are enough for a ring at display sizes; the diagonals sit on the circle.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        for (const Vector2 offset : {Vector2(w, 0), Vector2(-w, 0), Vector2(0, w), Vector2(0, -w), Vector2(d, d), Vector2(-d, d),
                                     Vector2(d, -d), Vector2(-d, -d)})
            emit(offset, ring);
    }
    emit({0, 0}, Color32::FromColor(c.color));
}

} // namespace Platform::Ui
