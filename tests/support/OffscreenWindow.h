#pragma once
// The window the drawing tests render into: SDL's offscreen driver (Mesa llvmpipe where there is
// no GPU), never a visible window on a developer's desktop. Null where no GL ES 3 context can be had.
#include <cstdlib>
#include <memory>

#include "platform/render/Window.h"

namespace TestSupport {

inline std::unique_ptr<Platform::Window> OpenOffscreenWindow(int width = 320, int height = 240) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    return Platform::Window::Open(settings);
}

} // namespace TestSupport
