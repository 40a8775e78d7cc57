#pragma once
// A text label: UTF-8 text in one of the two UI faces, laid out in its box (alignment, word wrap,
// auto-size, overflow, line spacing) and drawn from glyphs cached in the UI atlas. Layout runs only
// when the text, a setting, the box size or the canvas scale changed; a static label costs a copy of
// its cached quads per frame. Layout results (truncation, line count, size used) are those of the
// last layout: call ForceLayout() to read them right after a change within a frame.
// Labels ignore pointers by default (raycastTarget false) so that text over a button or over the
// driving area never swallows a touch.
#include <string>
#include <vector>

#include "platform/core/TextSource.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAtlas.h"

namespace Platform::Ui {

class Label : public Graphic, public TextSource {
public:
    FontFace font = FontFace::Regular;
    float fontSize = 36.0f; // canvas units
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool autoSize = false;
    float minFontSize = 12.0f;
    float maxFontSize = 72.0f;
    bool wordWrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1.0f;
    // A copy of the text behind it, offset in canvas units; transparent (the default) draws none.
    Color shadowColor = Color::Clear();
    Vector2 shadowOffset{2.0f, -2.0f};
    // A ring of copies round the text, outlineWidth canvas units out; transparent (the default) draws none.
    Color outlineColor = Color::Clear();
    float outlineWidth = 4.0f;

    Label() { raycastTarget = false; }

    std::string_view Text() const override { return text_; }
    void SetText(std::string text);
    void AppendText(std::string_view more);

    // Lays the box and the text out now.
    void ForceLayout();
    bool IsTextTruncated() const { return result_.truncated; }
    int LineCount() const { return result_.lineCount; }
    float FontSizeUsed() const { return result_.fontSize; }
    // Width of the widest line and height of all lines at the size used (canvas units).
    Vector2 PreferredSize() const { return result_.preferredSize; }
    // How many times the text has been laid out (a static label stops counting).
    uint64_t LayoutRuns() const { return layoutRuns_; }
    // The atlas's glyph generation the quads were built in (they are valid while it is current).
    uint32_t QuadsGlyphGeneration() const { return key_.glyphGeneration; }

    void Populate(DrawList2D& out, const GraphicContext& context) override;

private:
    struct Key {
        uint64_t revision = 0;
        TextSettings settings;
        Vector2 box;
        float scale = 0.0f;
        uint32_t glyphGeneration = 0;
        uint32_t fontRevision = 0;
        // Same text layout (the glyph quads may still differ).
        bool SameText(const Key& o) const {
            return revision == o.revision && settings == o.settings && box.ExactlyEquals(o.box) && fontRevision == o.fontRevision;
        }
        bool Same(const Key& o) const { return SameText(o) && scale == o.scale && glyphGeneration == o.glyphGeneration; }
    };
    struct Quad {
        Rect local;       // from the box's bottom-left corner, canvas units
        AtlasRect pixels; // in the UI atlas
    };
    TextSettings Settings() const;
    void EnsureLayout(Vector2 box, float scale);
    void BuildQuads(float scale);

    std::string text_;
    std::u32string codepoints_;
    uint64_t revision_ = 1;
    bool laidOut_ = false;
    Key key_;
    TextLayoutResult result_;
    std::vector<Quad> quads_;
    uint64_t layoutRuns_ = 0;
    mutable bool warnedBadSize_ = false;
};

} // namespace Platform::Ui
