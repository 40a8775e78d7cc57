/*
 * Searches a frame's 2D lists backwards, from the last quad of the last list, and stops at the
 * first quad that fills the screen with one opaque colour, so the result is the latest such quad.
 * A command must pass the clip and index-range tests before its quads are read. Nothing is kept
 * between calls.
 */
#include "platform/render/OverlayCover.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList2D.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

// A negative width stands for no clipping, so the other fields are then ignored.
bool ClipHidesNothing(const ClipRect& clip, int width, int height) {
    return clip.width < 0 || (clip.x <= 0 && clip.y <= 0 && clip.x + clip.width >= width && clip.y + clip.height >= height);
}

bool OpaqueTexel(const Texture* texture, Vector2 uv) {
    if (!texture) return true;
    const int x = int(std::floor(uv.x * float(texture->Width())));
    const int y = int(std::floor(uv.y * float(texture->Height())));
    return texture->GetPixel(x, y).a == 255;
}

// The quad of six indices from `first` (two triangles over four corners, as DrawList2D adds them).
bool QuadCoversScreen(const DrawList2D& list, const DrawCommand2D& cmd, uint32_t first, int width, int height) {
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    // AddQuad's pattern is 0 1 2 0 2 3 over four consecutive vertices.
    const uint32_t base = indices[first];
    if (indices[first + 3] != base || indices[first + 1] != base + 1 || indices[first + 2] != base + 2 ||
        indices[first + 4] != base + 2 || indices[first + 5] != base + 3 || size_t(base) + 4 > vertices.size())
        return false;
    const float w = float(width), h = float(height);
    int corners = 0; // a bit per screen corner reached
    for (uint32_t i = 0; i < 4; ++i) {
        const Vertex2D& v = vertices[base + i];
        if (v.color.a != 255 || (cmd.texture && !(v.uv == vertices[base].uv))) return false;
        const bool left = v.position.x <= 0.0f, right = v.position.x >= w;
        const bool bottom = v.position.y <= 0.0f, top = v.position.y >= h;
        if (!(left || right) || !(bottom || top)) return false;
        // Bottom-left sets 1, bottom-right 2, top-left 4 and top-right 8, so only four vertices on
        // four different corners add up to 0xF; two on the same corner leave a bit unset.
        corners |= 1 << ((right ? 1 : 0) + (top ? 2 : 0));
    }
    return corners == 0xF && OpaqueTexel(cmd.texture, vertices[base].uv);
}

} // namespace

OverlayCover FindOverlayCover(std::span<const DrawList2D* const> lists, int width, int height) {
    for (size_t l = lists.size(); l-- > 0;) {
        const DrawList2D& list = *lists[l];
        const auto& commands = list.Commands();
        for (size_t c = commands.size(); c-- > 0;) {
            const DrawCommand2D& cmd = commands[c];
            if (!ClipHidesNothing(cmd.clip, width, height) || cmd.indexCount < 6) continue;
            // Keeps the six index reads per quad inside the list.
            if (size_t(cmd.firstIndex) + cmd.indexCount > list.Indices().size()) continue;
            // Whole quads only: 14 indices give two, tried at offsets 6 and then 0, and the last
            // two indices are ignored.
            for (uint32_t q = cmd.indexCount / 6; q-- > 0;) {
                const uint32_t first = cmd.firstIndex + q * 6;
                if (QuadCoversScreen(list, cmd, first, width, height)) return {true, l, first};
            }
        }
    }
    return {};
}

} // namespace Platform
