#pragma once
// PNG files of RGBA8 pixels, rows top first (as image files store them; textures are bottom first).
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace Platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels; // width * height, top row first

    Color32 At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; } // y from the top
};

// False (with a log line) when the file cannot be written or the image is empty.
bool WritePng(const std::string& path, const Image& image);
// False (with a log line) for a missing or damaged file; `out` is then empty.
bool ReadPng(const std::string& path, Image& out);

} // namespace Platform
