#pragma once
// A picture for an image: a texture, the part of it to show and the slice borders for sliced images.
// A value type; copy it freely (the texture is shared).
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/UiTypes.h"

namespace Platform::Ui {

struct Sprite {
    std::shared_ptr<Texture> texture; // null: a plain colour
    Rect rect;                        // texture pixels; an empty rect shows the whole texture
    Borders border;                   // texture pixels, for ImageType::Sliced
    float pixelsPerUnit = 1.0f;       // texture pixels per canvas unit (borders and native size)

    bool HasTexture() const { return texture != nullptr; }
    Rect PixelRect() const {
        if (!texture) return {};
        if (rect.width > 0 && rect.height > 0) return rect;
        return {0, 0, float(texture->Width()), float(texture->Height())};
    }
    // Size in canvas units at its pixel density.
    Vector2 NativeSize() const {
        const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
        return PixelRect().Size() / ppu;
    }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

} // namespace Platform::Ui
