// The finished frame read back from the screen: for tests, tools and screenshots.
#include "platform/render/RendererImpl.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace Platform {

bool Renderer::ReadPixels(Image& out) const {
    const int w = impl_->width > 0 ? impl_->width : Screen::Width();
    const int h = impl_->height > 0 ? impl_->height : Screen::Height();
    if (w <= 0 || h <= 0) return false;
    std::vector<Color32> raw(size_t(w) * size_t(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("cannot read back the frame");
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(raw.size());
    // GL rows start at the bottom; images start at the top.
    for (int row = 0; row < h; ++row) {
        const Color32* src = raw.data() + size_t(h - 1 - row) * size_t(w);
        Color32* dst = out.pixels.data() + size_t(row) * size_t(w);
        for (int x = 0; x < w; ++x) dst[x] = Color32(src[x].r, src[x].g, src[x].b, 255);
    }
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
    Image image;
    return ReadPixels(image) && WritePng(path, image);
}

} // namespace Platform
