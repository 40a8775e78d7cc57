/*
 * Measures and renders glyphs of the two faces, keeping the answers so that repeated queries are
 * cheap. A query picks the face's data, opens its fonts lazily through EnsureOpen, then looks for
 * a stored result before computing one. Metrics and Kerning read a font of fixed size and return
 * em units, while Glyph resizes a second font, so rendering never disturbs measuring. Bitmaps live
 * in the shared atlas, so a face's glyph map holds for one atlas glyph generation and is emptied
 * when that number moves on.
 */
#include "platform/ui/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace Platform::Ui {
namespace {

std::string& PathSetting(FontFace face) {
    static std::string paths[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    return paths[face == FontFace::Bold ? 1 : 0];
}

constexpr char32_t Replacement = 0xFFFD;
constexpr float FallbackAdvance = 0.55f; // em, when the face could not be loaded

// The first value fills the high 32 bits, so order matters: the pair (A, V) gets a different key
// from (V, A). Size 24 with codepoint 65 gives 0x1800000041.
uint64_t PairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

} // namespace

struct FontCache::FaceData {
    FontFace which = FontFace::Regular;
    std::string path;
    // Set before the open is attempted and kept after a failure, so a bad path is neither reopened
    // nor logged on each query; Close clears it.
    bool tried = false;
    TTF_Font* metricsFont = nullptr;
    TTF_Font* rasterFont = nullptr;
    int rasterSize = 0;
    FaceMetrics metrics;
    std::array<GlyphMetrics, 128> ascii{};
    // A separate flag is needed because an advance of 0 is a valid stored result.
    std::array<bool, 128> asciiKnown{};
    std::unordered_map<char32_t, GlyphMetrics> other;
    std::unordered_map<char32_t, char32_t> resolved;
    std::unordered_map<uint64_t, float> kerning;
    std::unordered_map<uint64_t, GlyphBitmap> glyphs; // pixel size << 32 | codepoint
    uint32_t glyphGeneration = 0;

    // Returns the face to its unopened state. Everything derived from the old file must go with
    // the fonts, or the next file would be measured with stale advances, kerning and substitutes.
    void Close() {
        if (metricsFont) TTF_CloseFont(metricsFont);
        if (rasterFont) TTF_CloseFont(rasterFont);
        metricsFont = rasterFont = nullptr;
        rasterSize = 0;
        tried = false;
        metrics = {};
        asciiKnown = {};
        other.clear();
        resolved.clear();
        kerning.clear();
        glyphs.clear();
    }
};

FontCache& FontCache::Shared() {
    static FontCache* cache = new FontCache();
    return *cache;
}

FontCache::FontCache() {
    faces_[0] = new FaceData();
    faces_[1] = new FaceData();
    faces_[1]->which = FontFace::Bold;
}

// Nothing is opened here: the closed face reads the new path at its next query. The revision goes
// up so that labels know their layout is out of date.
void FontCache::SetFontPath(FontFace face, std::string path) {
    PathSetting(face) = std::move(path);
    Shared().Data(face).Close();
    ++Shared().revision_;
}

FontCache::FaceData& FontCache::Data(FontFace face) { return *faces_[face == FontFace::Bold ? 1 : 0]; }

void FontCache::EnsureOpen(FaceData& face) {
    if (face.tried) return;
    face.tried = true;
    face.path = PathSetting(face.which);
    // The library start is shared by both faces and tried once; after a failure each face simply
    // stays without fonts.
    if (!ttfReady_ && !ttfFailed_) {
        if (TTF_WasInit() || TTF_Init() == 0) {
            ttfReady_ = true;
        } else {
            ttfFailed_ = true;
            Log::Error(std::string("text: cannot start the font renderer: ") + TTF_GetError());
        }
    }
    if (!ttfReady_) return;
    face.metricsFont = TTF_OpenFont(face.path.c_str(), MetricsSize);
    // Opened only after the metrics font succeeded, so on failure that one is all there is to
    // close. Resetting it to null makes metricsFont the single test for a usable face.
    face.rasterFont = face.metricsFont ? TTF_OpenFont(face.path.c_str(), 16) : nullptr;
    if (!face.metricsFont || !face.rasterFont) {
        Log::Error("text: cannot open the font \"" + face.path + "\"; labels in it draw no glyphs");
        if (face.metricsFont) TTF_CloseFont(face.metricsFont);
        face.metricsFont = nullptr;
        return;
    }
    face.rasterSize = 16;
    // Hinting shifts advances to suit one pixel size; measuring without it keeps them
    // proportional, so they can be scaled to other sizes.
    TTF_SetFontHinting(face.metricsFont, TTF_HINTING_NONE);
    TTF_SetFontHinting(face.rasterFont, TTF_HINTING_LIGHT);
    constexpr float em = float(MetricsSize);
    face.metrics.ascent = float(TTF_FontAscent(face.metricsFont)) / em;
    // SDL_ttf reports the descent as a negative number; a value of -60 becomes 60 / 256, about
    // 0.234 em.
    face.metrics.descent = float(-TTF_FontDescent(face.metricsFont)) / em;
    face.metrics.lineSkip = float(TTF_FontLineSkip(face.metricsFont)) / em;
}

bool FontCache::IsAvailable(FontFace face) {
    FaceData& f = Data(face);
    EnsureOpen(f);
    return f.metricsFont != nullptr;
}

const FaceMetrics& FontCache::Face(FontFace face) {
    FaceData& f = Data(face);
    EnsureOpen(f);
    return f.metrics;
}

// Picks the codepoint that is really drawn: the character itself, else the replacement character,
// else a question mark. ASCII is passed through unchecked. Metrics, Kerning and Glyph all go
// through here, so a substituted character is measured, kerned and drawn as the same glyph.
char32_t FontCache::Resolve(FaceData& face, char32_t cp) {
    if (!face.metricsFont || cp < 128) return cp;
    if (auto it = face.resolved.find(cp); it != face.resolved.end()) return it->second;
    char32_t use = cp;
    if (!TTF_GlyphIsProvided32(face.metricsFont, cp))
        use = TTF_GlyphIsProvided32(face.metricsFont, Replacement) ? Replacement : U'?';
    face.resolved.emplace(cp, use);
    return use;
}

GlyphMetrics FontCache::Metrics(FontFace which, char32_t cp) {
    FaceData& face = Data(which);
    EnsureOpen(face);
    if (!face.metricsFont) return {cp == U'\n' ? 0.0f : FallbackAdvance};
    if (cp < 128 && face.asciiKnown[cp]) return face.ascii[cp];
    if (cp >= 128)
        if (auto it = face.other.find(cp); it != face.other.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    GlyphMetrics m;
    // An advance of 141 pixels at the reference size becomes 141 / 256, about 0.55 em. If the call
    // fails the advance stays 0, and that is stored too.
    if (TTF_GlyphMetrics32(face.metricsFont, Resolve(face, cp), &minx, &maxx, &miny, &maxy, &advance) == 0)
        m.advance = float(advance) / float(MetricsSize);
    if (cp < 128) {
        face.ascii[cp] = m;
        face.asciiKnown[cp] = true;
    } else {
        face.other.emplace(cp, m);
    }
    return m;
}

float FontCache::Kerning(FontFace which, char32_t previous, char32_t cp) {
    FaceData& face = Data(which);
    EnsureOpen(face);
    // A previous codepoint of 0 stands for the absence of a glyph to the left.
    if (!face.metricsFont || previous == 0) return 0.0f;
    const uint64_t key = PairKey(previous, cp);
    if (auto it = face.kerning.find(key); it != face.kerning.end()) return it->second;
    const int k = TTF_GetFontKerningSizeGlyphs32(face.metricsFont, Resolve(face, previous), Resolve(face, cp));
    // A result of a whole em or more either way is taken as no kerning; -16 becomes -0.0625 em.
    const float value = k > -MetricsSize && k < MetricsSize ? float(k) / float(MetricsSize) : 0.0f;
    face.kerning.emplace(key, value);
    return value;
}

const GlyphBitmap& FontCache::Glyph(FontFace which, int pixelSize, char32_t cp) {
    static const GlyphBitmap none;
    FaceData& face = Data(which);
    EnsureOpen(face);
    if (!face.rasterFont || cp == U' ' || cp == U'\n' || cp == U'\t') return none;
    UiAtlas& atlas = UiAtlas::Shared();
    // Stored rectangles belong to an older generation and may now cover other pixels, so they are
    // dropped before the lookup.
    if (face.glyphGeneration != atlas.GlyphGeneration()) {
        face.glyphs.clear();
        face.glyphGeneration = atlas.GlyphGeneration();
    }
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    const uint64_t key = PairKey(uint32_t(pixelSize), cp);
    if (auto it = face.glyphs.find(key); it != face.glyphs.end()) return it->second;

    GlyphBitmap glyph;
    // rasterSize follows only a successful resize. After a failed one the check below finds a
    // mismatch, and an empty glyph is stored instead of one at the wrong size.
    if (face.rasterSize != pixelSize && TTF_SetFontSize(face.rasterFont, pixelSize) == 0) face.rasterSize = pixelSize;
    const char32_t use = Resolve(face, cp);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    SDL_Surface* rendered = nullptr;
    if (face.rasterSize == pixelSize && TTF_GlyphMetrics32(face.rasterFont, use, &minx, &maxx, &miny, &maxy, &advance) == 0)
        rendered = TTF_RenderGlyph32_Blended(face.rasterFont, use, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888
                               ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0)
                               : rendered;
    if (surface && SDL_LockSurface(surface) == 0) {
        // Crop to the inked pixels; the surface has the pen at x = max(0, -minx) and the baseline at
        // the font's ascent from the top.
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        // Rows are stepped by pitch, in bytes, because a surface may pad them; in ARGB8888 the
        // alpha is the top byte.
        const auto alphaAt = [&](int x, int y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            return uint8_t(row[x] >> 24);
        };
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (alphaAt(x, y)) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        if (x1 >= x0 && y1 >= y0) {
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            // When no space is found the glyph keeps its empty rectangle, and that empty result is
            // cached for this generation.
            if (atlas.Allocate(w, h, UiAtlas::Kind::Glyph, glyph.atlas)) {
                // Surface rows run from the top down, but coverage is filled from the bottom row
                // up, hence y1 - y.
                std::vector<uint8_t> coverage(size_t(w) * size_t(h));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) coverage[size_t(y) * size_t(w) + size_t(x)] = alphaAt(x0 + x, y1 - y);
                atlas.WriteCoverage(glyph.atlas, coverage);
                // With minx = -2 the pen is at column 2, so ink starting at column 0 gives left =
                // -2. With an ascent of 15 and first inked row 4, top is 11.
                glyph.left = x0 - std::max(0, -minx);
                glyph.top = TTF_FontAscent(face.rasterFont) - y0;
            }
        }
        SDL_UnlockSurface(surface);
    }
    // The converted copy is freed only when it is a separate surface; otherwise both pointers name
    // the same one and it would be freed twice.
    if (surface && surface != rendered) SDL_FreeSurface(surface);
    if (rendered) SDL_FreeSurface(rendered);
    // An eviction while allocating emptied the map's glyphs; start this generation with this one.
    if (face.glyphGeneration != atlas.GlyphGeneration()) {
        face.glyphs.clear();
        face.glyphGeneration = atlas.GlyphGeneration();
    }
    return face.glyphs.emplace(key, glyph).first->second;
}

} // namespace Platform::Ui
