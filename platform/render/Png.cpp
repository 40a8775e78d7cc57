/*
 * Saves and loads whole images through libpng's simplified API, with 8-bit RGBA as the only layout
 * in memory. Both directions hand the pixel vector straight to libpng, which relies on Color32
 * being four bytes in r, g, b, a order.
 */
#include "platform/render/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/Log.h"

namespace Platform {
namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

} // namespace

bool WritePng(const std::string& path, const Image& image) {
    // Tested before the file is opened, since opening for writing would already have emptied an
    // existing one. The sides are widened before the product, which for 50000 x 50000 would not
    // fit an int.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height)) {
        Log::Error("cannot write \"" + path + "\": the image is empty or its size does not match its pixels");
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        Log::Error("cannot write \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    // A row stride of 0 means tightly packed rows, top first.
    if (!png_image_write_to_stdio(&png, file.get(), 0, image.pixels.data(), 0, nullptr)) {
        Log::Error("cannot write \"" + path + "\": " + png.message);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& out) {
    out = Image{};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        Log::Error("cannot read \"" + path + "\": " + png.message);
        return false;
    }
    // Set after the header is read, which fills in the file's own format; libpng then converts
    // grey or palette files to RGBA.
    png.format = PNG_FORMAT_RGBA;
    // Filled apart from `out`, so a failure halfway leaves that empty.
    Image image;
    image.width = int(png.width);
    image.height = int(png.height);
    image.pixels.resize(size_t(png.width) * size_t(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        Log::Error("cannot read \"" + path + "\": " + png.message);
        png_image_free(&png);
        return false;
    }
    out = std::move(image);
    return true;
}

} // namespace Platform
