#include "platform/ui/UiAtlas.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace Platform::Ui {
namespace {
constexpr Color32 Clear(255, 255, 255, 0);
constexpr int WhiteSize = 4;
} // namespace

UiAtlas& UiAtlas::Shared() {
    // Never destroyed: its texture may hold a GPU handle that must not be freed after the renderer.
    static UiAtlas* atlas = new UiAtlas();
    return *atlas;
}

UiAtlas::UiAtlas() : texture_(std::make_shared<Texture>(Width, InitialHeight, Clear)) {
    texture_->filter = TextureFilter::Bilinear;
    texture_->wrap = TextureWrap::Clamp;
    if (Allocate(WhiteSize, WhiteSize, Kind::Shape, white_)) {
        const std::vector<uint8_t> full(size_t(WhiteSize * WhiteSize), 255);
        WriteCoverage(white_, full);
    }
}

Vector2 UiAtlas::WhiteUv() const {
    return {(float(white_.x) + WhiteSize * 0.5f) / float(texture_->Width()),
            (float(white_.y) + WhiteSize * 0.5f) / float(texture_->Height())};
}

bool UiAtlas::TryShelves(int width, int height, Kind kind, AtlasRect& out) {
    const int w = width + Padding * 2;
    const int h = height + Padding * 2;
    // Best fitting shelf of the same kind (or an emptied one) with room left.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if ((!s.free && s.kind != kind) || s.height < h || s.height > h + h / 2 + 4) continue;
        if (Width - s.cursor < w) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best && usedHeight_ + h <= texture_->Height()) {
        shelves_.push_back({usedHeight_, h, 0, kind, false});
        usedHeight_ += h;
        best = &shelves_.back();
    }
    if (!best) return false;
    if (best->free) {
        best->free = false;
        best->kind = kind;
        best->cursor = 0;
    }
    out = {best->cursor + Padding, best->y + Padding, width, height};
    best->cursor += w;
    return true;
}

bool UiAtlas::Grow() {
    const int oldHeight = texture_->Height();
    if (oldHeight >= MaxHeight) return false;
    std::vector<Color32> old(texture_->Pixels().begin(), texture_->Pixels().end());
    texture_->Resize(Width, std::min(oldHeight * 2, MaxHeight));
    texture_->Fill(Clear);
    // Rows count from the bottom, so the old rows keep their coordinates.
    std::copy(old.begin(), old.end(), texture_->Pixels().begin());
    texture_->Apply();
    return true;
}

void UiAtlas::EvictGlyphs() {
    auto pixels = texture_->Pixels();
    for (Shelf& s : shelves_) {
        if (s.free || s.kind != Kind::Glyph) continue;
        s.free = true;
        s.cursor = 0;
        std::fill(pixels.begin() + ptrdiff_t(s.y) * Width, pixels.begin() + ptrdiff_t(s.y + s.height) * Width, Clear);
    }
    ++glyphGeneration_;
    texture_->Apply();
}

bool UiAtlas::Allocate(int width, int height, Kind kind, AtlasRect& out) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width + Padding * 2 > Width || height + Padding * 2 > MaxHeight) {
        Log::Error("UI atlas: an entry of " + std::to_string(width) + "x" + std::to_string(height) +
                   " pixels is larger than the atlas");
        return false;
    }
    if (TryShelves(width, height, kind, out)) return true;
    while (Grow())
        if (TryShelves(width, height, kind, out)) return true;
    if (kind == Kind::Glyph) {
        EvictGlyphs();
        if (TryShelves(width, height, kind, out)) return true;
    }
    if (!warnedFull_) Log::Error("UI atlas is full; some glyphs or shapes are not drawn");
    warnedFull_ = true;
    return false;
}

void UiAtlas::WriteCoverage(const AtlasRect& r, std::span<const uint8_t> coverage) {
    if (coverage.size() < size_t(r.width) * size_t(r.height)) return;
    auto pixels = texture_->Pixels();
    for (int y = 0; y < r.height; ++y) {
        Color32* row = pixels.data() + size_t(r.y + y) * Width + size_t(r.x);
        const uint8_t* src = coverage.data() + size_t(y) * size_t(r.width);
        for (int x = 0; x < r.width; ++x) row[x] = Color32(255, 255, 255, src[x]);
    }
    texture_->Apply();
}

void UiAtlas::WritePixels(const AtlasRect& r, std::span<const Color32> src) {
    if (src.size() < size_t(r.width) * size_t(r.height)) return;
    auto pixels = texture_->Pixels();
    for (int y = 0; y < r.height; ++y)
        std::copy_n(src.data() + size_t(y) * size_t(r.width), r.width, pixels.data() + size_t(r.y + y) * Width + size_t(r.x));
    texture_->Apply();
}

} // namespace Platform::Ui
