#pragma once
// The two UI faces (DejaVu Sans regular and bold) through SDL2_ttf: layout metrics read once at a
// large reference size and scaled linearly (so measuring at any size costs no rendering), and glyph
// bitmaps rendered per integer pixel size into the shared UI atlas on first use. A missing font file
// is logged once; its face then measures with rough fixed metrics and draws no glyphs.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiTypes.h"

namespace Platform::Ui {

// Metrics in em units (multiply by the font size).
struct GlyphMetrics {
    float advance = 0.0f;
};

struct FaceMetrics {
    float ascent = 0.93f;   // baseline to the top of the line
    float descent = 0.24f;  // baseline to the bottom of the line, positive
    float lineSkip = 1.17f; // baseline to baseline
};

// A rendered glyph: its atlas pixels and where they sit, in pixels, relative to the pen position on
// the baseline (left edge, top edge above the baseline). Empty for spaces and missing glyphs.
struct GlyphBitmap {
    AtlasRect atlas;
    int left = 0;
    int top = 0;
    bool Empty() const { return atlas.width == 0 || atlas.height == 0; }
};

class FontCache {
public:
    static constexpr int MetricsSize = 256; // pixels per em of the measuring fonts
    static constexpr int MaxPixelSize = 256; // larger text scales its glyph quads up

    static FontCache& Shared();

    // Paths of the two faces; set before first use to load other files (tests, tools).
    static void SetFontPath(FontFace face, std::string path);

    bool IsAvailable(FontFace face);
    // Changes when a face is reloaded; text laid out before must be laid out again.
    uint32_t Revision() const { return revision_; }
    const FaceMetrics& Face(FontFace face);
    GlyphMetrics Metrics(FontFace face, char32_t codepoint);
    // Kerning between two glyphs, em units (negative pulls them together).
    float Kerning(FontFace face, char32_t previous, char32_t codepoint);
    // Renders on first use. pixelSize is clamped to 1..MaxPixelSize. Copy the result: the reference
    // lasts only until the next call.
    const GlyphBitmap& Glyph(FontFace face, int pixelSize, char32_t codepoint);

private:
    FontCache();
    struct FaceData;
    FaceData& Data(FontFace face);
    void EnsureOpen(FaceData& face);
    char32_t Resolve(FaceData& face, char32_t codepoint);

    std::array<FaceData*, 2> faces_{}; // never freed, like the cache itself
    uint32_t revision_ = 0;
    bool ttfReady_ = false;
    bool ttfFailed_ = false;
};

} // namespace Platform::Ui
