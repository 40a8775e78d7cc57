/*
 * Stores the pixels row by row in one vector and keeps both sides at least 1, so a clamped read
 * has a pixel to return. Pixel writes leave the version alone until Apply, while Resize raises it
 * itself.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace Platform {

Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(size_t(width_) * size_t(height_), fill) {}

Texture::~Texture() {
    // A handle of 0 means there is no GPU copy to free.
    if (gpuHandle && releaseGpu) releaseGpu(gpuHandle);
}

Color32 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    // Dropped rather than clamped, so a shape crossing the edge does not smear along the border.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = color;
}

void Texture::Fill(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

void Texture::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(size_t(width_) * size_t(height_), Color32(0, 0, 0, 0));
    ++version_;
}

} // namespace Platform
