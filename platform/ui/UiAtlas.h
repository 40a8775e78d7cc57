#pragma once
// The one texture that holds the UI's procedural shapes, the glyphs of every font size and a white
// block for plain colour quads, so that a whole canvas of buttons, panels and labels merges into a
// handful of draw commands. Packed in shelves; it grows by doubling its height up to MaxHeight.
// When it is full, the glyph shelves are emptied (glyphs are cheap to render again; GlyphGeneration
// changes so cached text rebuilds) while shapes stay for good. Pixels are white with coverage in
// alpha (straight alpha); the transparent background is white too so bilinear edges do not darken.
// Process-wide and main-thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace Platform::Ui {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0; // pixels, bottom-left origin
};

class UiAtlas {
public:
    static constexpr int Width = 1024;
    static constexpr int InitialHeight = 512;
    static constexpr int MaxHeight = 4096; // 16 MB at most; every GL ES 3 device takes 4096
    static constexpr int Padding = 2; // transparent pixels around each entry

    enum class Kind : uint8_t { Shape, Glyph };

    static UiAtlas& Shared();

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // Where to sample for a plain colour (the middle of the white block).
    Vector2 WhiteUv() const;
    // Reserves width × height pixels; false when even an emptied atlas cannot hold it.
    bool Allocate(int width, int height, Kind kind, AtlasRect& out);
    // Coverage rows from the bottom up (width × height values) into a reserved rect, as white pixels.
    void WriteCoverage(const AtlasRect& rect, std::span<const uint8_t> coverage);
    // Full colour pixels (gradients).
    void WritePixels(const AtlasRect& rect, std::span<const Color32> pixels);
    // Bumped whenever glyph shelves are emptied; holders of glyph rects compare it.
    uint32_t GlyphGeneration() const { return glyphGeneration_; }

private:
    UiAtlas();
    struct Shelf {
        int y = 0, height = 0, cursor = 0;
        Kind kind = Kind::Shape;
        bool free = false;
    };
    bool TryShelves(int width, int height, Kind kind, AtlasRect& out);
    bool Grow();
    void EvictGlyphs();

    std::shared_ptr<Texture> texture_;
    std::vector<Shelf> shelves_;
    int usedHeight_ = 0;
    AtlasRect white_;
    uint32_t glyphGeneration_ = 0;
    bool warnedFull_ = false;
};

} // namespace Platform::Ui
