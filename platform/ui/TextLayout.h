#pragma once
// Lays text out in a box: line breaking (newlines, word wrap at spaces, over-long words broken
// between characters), auto-size, alignment and overflow. Works on font metrics only, in canvas
// units; no glyph is rendered here.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace Platform::Ui {

struct TextSettings {
    FontFace font = FontFace::Regular;
    float fontSize = 36.0f; // em size, canvas units
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool autoSize = false;  // the largest whole size from minFontSize to maxFontSize that fits
    float minFontSize = 12.0f;
    float maxFontSize = 72.0f;
    bool wordWrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1.0f; // multiple of the font's line height
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct LaidGlyph {
    char32_t codepoint = 0;
    float x = 0.0f;        // pen position, from the box's left edge
    float baseline = 0.0f; // from the box's bottom edge
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs; // visible characters, spaces left out
    int lineCount = 0;             // lines shown (all lines unless truncated)
    bool truncated = false;
    float fontSize = 0.0f;         // the size used (the auto-size pick)
    Vector2 preferredSize;         // the laid-out block's width and height
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

class TextLayout {
public:
    static void Run(const std::u32string& text, const TextSettings& settings, Vector2 box, TextLayoutResult& out);

private:
    struct Line {
        size_t begin = 0, end = 0; // characters [begin, end), trailing spaces excluded
        float width = 0.0f;
    };
    static void BreakLines(const std::u32string& text, FontFace font, float size, float maxWidth, std::vector<Line>& lines);
    static int LinesThatFit(FontFace font, float size, float spacing, float height);
    static bool Fits(const std::u32string& text, const TextSettings& s, float size, Vector2 box, std::vector<Line>& scratch);
};

} // namespace Platform::Ui
