#pragma once
// A texture as the game builds it: RGBA8 pixels on the CPU, (0,0) at the bottom-left, row by row from
// the bottom. Apply() marks the pixels changed; the renderer uploads them before the next draw that
// uses the texture. Shared between materials and UI images with std::shared_ptr.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Color.h"

namespace Platform {

enum class TextureFilter : uint8_t { Point, Bilinear };
enum class TextureWrap : uint8_t { Clamp, Repeat };

class Texture {
public:
    Texture(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Out-of-range coordinates are clamped.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);
    std::span<Color32> Pixels() { return pixels_; }
    std::span<const Color32> Pixels() const { return pixels_; }
    // Resizes and clears to transparent black.
    void Resize(int width, int height);

    // Call after changing pixels; cheap (no copy): the upload happens at the next draw.
    void Apply() { ++version_; }
    uint64_t Version() const { return version_; }

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    // Smaller copies made at upload, so a tiled ground does not shimmer in the distance. Costs a
    // little at each upload: leave it off for textures rebuilt every frame.
    bool mipmaps = false;

    // GPU side, managed by the renderer only.
    mutable uint32_t gpuHandle = 0;
    mutable uint64_t gpuVersion = 0;
    // The renderer installs this so textures free their GPU copy when they go.
    static inline void (*releaseGpu)(uint32_t handle) = nullptr;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
};

} // namespace Platform
