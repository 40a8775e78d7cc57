#pragma once
// Where an opaque 2D overlay hides everything drawn before it: the last quad of a frame's lists that
// fills the whole screen with one opaque colour (a loading screen's backdrop, a closed shutter). The
// renderer then skips the 3D scene and every overlay quad before that one.
#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

class DrawList2D;

struct OverlayCover {
    bool covered = false;
    size_t list = 0;         // the list holding the covering quad
    uint32_t firstIndex = 0; // its first index in that list: drawing starts there
};

// A quad counts when it is an axis-aligned rectangle reaching every edge of width x height, unclipped
// (or clipped to no less than the screen), its four vertices opaque and either untextured or sampling
// one texel (all four texture coordinates alike) that is opaque.
OverlayCover FindOverlayCover(std::span<const DrawList2D* const> lists, int width, int height);

} // namespace Platform
