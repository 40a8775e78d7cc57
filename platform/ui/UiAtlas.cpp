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
    // Best fitting shelf of the same kind with room left, else the smallest emptied stretch it fits in.
    int best = -1;
    for (size_t i = 0; i < shelves_.size(); ++i) {
        const Shelf& s = shelves_[i];
        const bool fits = s.height >= h && (s.free || (s.kind == kind && s.height <= h + h / 2 + 4 && Width - s.cursor >= w));
        if (!fits) continue;
        if (best < 0 || s.height < shelves_[size_t(best)].height) best = int(i);
    }
    if (best < 0 && usedHeight_ + h <= texture_->Height()) {
        shelves_.push_back({usedHeight_, h, 0, kind, false});
        usedHeight_ += h;
        best = int(shelves_.size() - 1);
    }
    if (best < 0) return false;
    if (shelves_[size_t(best)].free) {
        // An emptied stretch much taller than this entry: take a shelf of its height, keep the rest free.
        Shelf& s = shelves_[size_t(best)];
        if (s.height > h + h / 2 + 4) {
            const Shelf rest{s.y + h, s.height - h, 0, Kind::Glyph, true};
            s.height = h;
            shelves_.insert(shelves_.begin() + best + 1, rest);
        }
        Shelf& taken = shelves_[size_t(best)];
        taken.free = false;
        taken.kind = kind;
        taken.cursor = 0;
    }
    Shelf& shelf = shelves_[size_t(best)];
    out = {shelf.cursor + Padding, shelf.y + Padding, width, height};
    shelf.cursor += w;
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
    // Neighbouring emptied shelves become one stretch, and the stretch at the top goes back to the
    // unused rows, so glyphs of any height fit again (shelves keep their height otherwise, and a new
    // screen's sizes would find no room and empty the atlas for every glyph).
    std::sort(shelves_.begin(), shelves_.end(), [](const Shelf& a, const Shelf& b) { return a.y < b.y; });
    std::vector<Shelf> merged;
    merged.reserve(shelves_.size());
    for (const Shelf& s : shelves_) {
        if (s.free && !merged.empty() && merged.back().free)
            merged.back().height += s.height;
        else
            merged.push_back(s);
    }
    if (!merged.empty() && merged.back().free) {
        usedHeight_ = merged.back().y;
        merged.pop_back();
    }
    shelves_ = std::move(merged);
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
