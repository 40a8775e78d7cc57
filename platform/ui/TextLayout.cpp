/*
 * Turns UTF-8 text into code points and places them as glyph pen positions inside a box. Run picks
 * the font size, breaks the text into lines, drops lines the box is too short for, then walks each
 * remaining line to place, cut and align its characters. The size search and the final layout
 * share BreakLines and LinesThatFit, so a size judged to fit is laid out by the same rules. Line
 * widths come from FontCache metrics scaled by size, and y grows upward from the bottom of the
 * box.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/FontCache.h"

namespace Platform::Ui {
namespace {

constexpr float Slack = 1e-3f; // canvas units of rounding forgiven when testing a fit
constexpr char32_t Ellipsis = 0x2026;
// Stands in for "no limit", and caps the line count while it is still a float, because converting
// an out-of-range float to int is undefined.
constexpr int MaxLines = 100000;

// Newlines are not spaces here, since BreakLines handles them first. Other Unicode spaces count as
// ink and give no break point.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Metrics and kerning are per em, so size scales both. A tab is as wide as a single space; there
// are no tab stops.
float Advance(FontFace font, char32_t previous, char32_t c, float size) {
    FontCache& fonts = FontCache::Shared();
    const char32_t shown = c == U'\t' ? U' ' : c;
    return (fonts.Metrics(font, shown).advance + fonts.Kerning(font, previous, shown)) * size;
}

} // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character. For E2 82 AC, extra is 2 and cp grows from 0x2 to 0x82 to
        // 0x20AC.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The sign test comes first because size_t(-1) would wrap. The second test keeps the last
        // continuation byte inside the string.
        bool ok = extra >= 0 && i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = uint8_t(s[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        // Only reached with extra from 0 to 3, so the table index is valid. C0 80 decodes to 0,
        // below the two-byte minimum of 0x80, and is rejected.
        if (ok && (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so decoding picks up again at the next possible lead byte. A
            // cut-off E2 82 therefore gives two U+FFFD.
            ++i;
            continue;
        }
        // Dropping carriage returns makes CR LF a single line break.
        if (cp != U'\r') out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Breaks greedily in one pass, going back only to measure a carried word again. There is at least
// one line even for empty text, and a final newline adds an empty last line.
void TextLayout::BreakLines(const std::u32string& text, FontFace font, float size, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    const size_t n = text.size();
    size_t lineStart = 0;
    float x = 0.0f;
    float inkWidth = 0.0f;  // x after the last non-space character
    size_t inkEnd = 0;      // one past the last non-space character
    size_t breakAt = 0;     // start of the last word that follows spaces (0: none on this line)
    float widthBeforeBreak = 0.0f;
    size_t endBeforeBreak = 0;
    char32_t previous = 0;
    auto startLine = [&](size_t at) {
        lineStart = at;
        x = inkWidth = 0.0f;
        inkEnd = at;
        breakAt = 0;
        previous = 0;
    };
    startLine(0);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.push_back({lineStart, inkEnd, inkWidth});
            startLine(i + 1);
            continue;
        }
        // A word that follows spaces is where the line may break.
        if (!IsSpace(c) && i > lineStart && IsSpace(text[i - 1]) && inkEnd > lineStart) {
            // Remembers the ink before the spaces, so a wrap here leaves the spaces out of both
            // lines. Leading spaces set no break point, as that would produce an empty line.
            breakAt = i;
            widthBeforeBreak = inkWidth;
            endBeforeBreak = inkEnd;
        }
        const float advance = Advance(font, previous, c, size);
        // Spaces never cause a wrap; they may hang past the edge. Requiring ink on the line gives
        // every wrapped line at least one visible character, so the loop moves on even when
        // maxWidth is 0. With characters 10 wide, no kerning and maxWidth 40, "ab cd" overflows at
        // d (50), so "ab" is stored with width 20 and c starts the next line.
        if (!IsSpace(c) && x + advance > maxWidth + Slack && inkEnd > lineStart) {
            if (breakAt > lineStart) {
                const size_t carried = breakAt;
                lines.push_back({lineStart, endBeforeBreak, widthBeforeBreak});
                startLine(carried);
                i = carried - 1; // measure the carried word again from the new line's start
                continue;
            }
            // No word break on this line, so the over-long word is split before this character,
            // which is then measured again without kerning.
            lines.push_back({lineStart, inkEnd, inkWidth});
            startLine(i);
            i -= 1;
            continue;
        }
        if (!IsSpace(c)) {
            inkWidth = x + advance;
            inkEnd = i + 1;
        }
        x += advance;
        previous = c;
    }
    lines.push_back({lineStart, inkEnd, inkWidth});
}

// The first line needs ascent plus descent, and each further line adds one step. With a first line
// of 10, a step of 12 and a height of 40, floor(30 / 12) + 1 gives 3 lines.
int TextLayout::LinesThatFit(FontFace font, float size, float spacing, float height) {
    const FaceMetrics& m = FontCache::Shared().Face(font);
    const float first = (m.ascent + m.descent) * size;
    if (height + Slack < first) return 0;
    const float step = m.lineSkip * size * spacing;
    // Lines that do not move down never run out of height, and a zero step must not reach the
    // division.
    if (step <= 0.0f) return MaxLines;
    return 1 + int(std::min(std::floor((height - first + Slack) / step), float(MaxLines)));
}

// Overwrites lines with the breaks for this size. The width test matters with wrapping too, since
// a single character can be wider than the box.
bool TextLayout::Fits(const std::u32string& text, const TextSettings& s, float size, Vector2 box, std::vector<Line>& lines) {
    BreakLines(text, s.font, size, s.wordWrap ? box.x : std::numeric_limits<float>::infinity(), lines);
    if (int(lines.size()) > LinesThatFit(s.font, size, s.lineSpacing, box.y)) return false;
    for (const Line& l : lines)
        if (l.width > box.x + Slack) return false;
    return true;
}

void TextLayout::Run(const std::u32string& text, const TextSettings& s, Vector2 box, TextLayoutResult& out) {
    out.glyphs.clear();
    out.lineCount = 0;
    out.truncated = false;
    out.preferredSize = {};
    box = Vector2::Max(box, Vector2::Zero());
    std::vector<Line> lines;

    float size = std::max(s.fontSize, 0.0f);
    if (s.autoSize && !text.empty()) {
        // Only whole sizes are tried, so the minimum rounds up and the maximum rounds down. A
        // range of 12.4 to 12.6 gives lo 13 and hi 12, which holds no whole size, and the minimum
        // itself is used.
        const int lo = std::max(1, int(std::ceil(s.minFontSize)));
        const int hi = int(std::floor(std::max(s.maxFontSize, s.minFontSize)));
        if (lo > hi) {
            size = std::max(s.minFontSize, 1.0f);
        } else if (Fits(text, s, float(hi), box, lines)) {
            size = float(hi);
        } else {
            // Binary search that takes a failing size to rule out all larger ones. hi has already
            // failed, so the search ends at hi - 1. With 12 to 72 the first try is 41, and if that
            // fits the next is 56.
            int best = lo, a = lo, b = hi - 1; // largest fitting size in [a, b]; none: the minimum
            while (a <= b) {
                const int mid = (a + b) / 2;
                if (Fits(text, s, float(mid), box, lines)) best = mid, a = mid + 1;
                else b = mid - 1;
            }
            size = float(best);
        }
    }
    out.fontSize = size;
    if (text.empty() || size <= 0.0f) return;

    // The search leaves behind the breaks of the last size it tried, which need not be the chosen
    // one.
    BreakLines(text, s.font, size, s.wordWrap ? box.x : std::numeric_limits<float>::infinity(), lines);
    const FaceMetrics& m = FontCache::Shared().Face(s.font);
    const float ascent = m.ascent * size, descent = m.descent * size;
    const float step = m.lineSkip * size * s.lineSpacing;
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    // Measured over all lines before any are dropped, so it tells how much room the whole text
    // wants.
    out.preferredSize = {widest, ascent + descent + step * float(lines.size() - 1)};

    const bool clip = s.overflow != TextOverflow::Overflow;
    size_t shown = lines.size();
    bool linesDropped = false;
    if (clip) {
        const size_t fit = size_t(LinesThatFit(s.font, size, s.lineSpacing, box.y));
        if (fit < shown) {
            shown = fit;
            linesDropped = out.truncated = true;
        }
    }
    out.lineCount = int(shown);
    if (shown == 0) return;

    const float block = ascent + descent + step * float(shown - 1);
    // Distance from the box's bottom to the block's top. For a box 100 high and a block of 40 this
    // is 100 for Top, 70 for Middle and 40 for Bottom.
    float top = box.y;
    if (s.vertical == VerticalAlign::Middle) top = (box.y + block) * 0.5f;
    else if (s.vertical == VerticalAlign::Bottom) top = block;

    std::vector<LaidGlyph> line;
    for (size_t li = 0; li < shown; ++li) {
        const Line& l = lines[li];
        const float baseline = top - ascent - step * float(li);
        // Pen positions along the line, dropping what passes the right edge when clipping.
        line.clear();
        float x = 0.0f;
        char32_t previous = 0;
        bool cut = false;
        for (size_t i = l.begin; i < l.end; ++i) {
            const char32_t c = text[i];
            const float kern = previous ? FontCache::Shared().Kerning(s.font, previous, c == U'\t' ? U' ' : c) * size : 0.0f;
            const float advance = FontCache::Shared().Metrics(s.font, c == U'\t' ? U' ' : c).advance * size;
            const float penX = x + kern;
            if (clip && penX + advance > box.x + Slack) {
                cut = true;
                break;
            }
            line.push_back({c, penX, baseline});
            x = penX + advance;
            previous = c;
        }
        if (cut) out.truncated = true;
        const bool lastShown = li + 1 == shown;
        // The last shown line gets the ellipsis even when it fits by itself, to mark the lines
        // dropped below it.
        if (s.overflow == TextOverflow::Ellipsis && (cut || (lastShown && linesDropped))) {
            const float dots = FontCache::Shared().Metrics(s.font, Ellipsis).advance * size;
            float end = line.empty() ? 0.0f : x;
            // Removes characters until the dots fit. In a box 100 wide with dots of 15, ends at 98
            // and 90 are too far right, while 80 leaves room.
            while (!line.empty() && end + dots > box.x + Slack) {
                line.pop_back();
                end = line.empty() ? 0.0f : line.back().x + FontCache::Shared().Metrics(s.font, line.back().codepoint).advance * size;
            }
            // Trailing spaces go too, so the dots sit against the last visible character.
            while (!line.empty() && IsSpace(line.back().codepoint)) {
                line.pop_back();
                end = line.empty() ? 0.0f : line.back().x + FontCache::Shared().Metrics(s.font, line.back().codepoint).advance * size;
            }
            // A box narrower than the dots themselves gets no ellipsis.
            if (end + dots <= box.x + Slack) {
                line.push_back({Ellipsis, end, baseline});
                x = end + dots;
            } else {
                x = end;
            }
        }
        const float width = line.empty() ? 0.0f : x;
        float offset = 0.0f;
        // Negative when an overflowing line is wider than the box, so a centred line sticks out
        // equally on both sides.
        if (s.horizontal == HorizontalAlign::Center) offset = (box.x - width) * 0.5f;
        else if (s.horizontal == HorizontalAlign::Right) offset = box.x - width;
        for (LaidGlyph& g : line) {
            if (IsSpace(g.codepoint)) continue;
            g.x += offset;
            out.glyphs.push_back(g);
        }
    }
}

} // namespace Platform::Ui
