// The smaller target the 3D scene draws into when scaled, and counting fragments through its
// stencil.
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"

namespace Platform {

bool Renderer::Impl::SceneTarget(int w, int h) {
    if (sceneFbo && sceneWidth == w && sceneHeight == h) return true;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    // Depth with stencil costs the same words as depth alone; the stencil counts fragments.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("cannot make the scaled scene target; drawing at full resolution");
        renderScale = 1.0f;
        dynamicScale.reset();
        return false;
    }
    sceneWidth = w;
    sceneHeight = h;
    return true;
}

// Every fragment that passes the depth test (or reaches it) adds one to its pixel; the cameras
// never clear it.
void Renderer::Impl::StartCountingFragments() {
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, countFragments == FragmentCount::Rasterised ? GL_INCR : GL_KEEP, GL_INCR);
}

// The sw x sh scene target stretched over the screen.
void Renderer::Impl::UpscaleScene(int sw, int sh) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, sw == width && sh == height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++stats.drawCalls;
}

// The stencil holds each pixel's count (up to 255). Its bits are added into the cleared colour one
// pass each, so the red channel ends up equal to the count, and that is read back and summed.
int Renderer::Impl::CountFragments(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    UseProgram(fill);
    glBindVertexArray(emptyVao);
    for (int bit = 0; bit < 8; ++bit) {
        glStencilFunc(GL_EQUAL, 1 << bit, GLuint(1 << bit));
        glUniform4f(fill.u.color, float(1 << bit) / 255.0f, 0, 0, 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    std::vector<Color32> pixels(size_t(w) * size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    long long sum = 0;
    for (const Color32& c : pixels) sum += c.r;
    return int(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

} // namespace Platform
