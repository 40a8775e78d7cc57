// The 2D lists submitted this frame, drawn over the scene at full resolution.
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList2D.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

// Bilinear filtering reads a texel either side of each uv; boxes larger than this are not looked
// through (text and pictures: they show their texture anyway).
constexpr int MaxPlainTexels = 256;

// Whether every texel the triangle's uvs reach, with the filter's neighbours, is opaque white: the
// texture then changes nothing and the triangle shows its vertex colours alone, with no fetch for a
// software rasteriser to pay on every pixel (plain panels and bars: most of the UI's area).
bool SamplesOnlyWhite(const Texture* texture, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
    if (!texture) return true; // the renderer's plain white
    const float u0 = std::min({a.uv.x, b.uv.x, c.uv.x}), u1 = std::max({a.uv.x, b.uv.x, c.uv.x});
    const float v0 = std::min({a.uv.y, b.uv.y, c.uv.y}), v1 = std::max({a.uv.y, b.uv.y, c.uv.y});
    if (!(u0 >= 0.0f && v0 >= 0.0f && u1 <= 1.0f && v1 <= 1.0f)) return false; // wrapped, or not numbers
    const int w = texture->Width(), h = texture->Height();
    const int x0 = int(std::floor(u0 * float(w) - 0.5f)), x1 = int(std::floor(u1 * float(w) - 0.5f)) + 1;
    const int y0 = int(std::floor(v0 * float(h) - 0.5f)), y1 = int(std::floor(v1 * float(h) - 0.5f)) + 1;
    if (x0 < 0 || y0 < 0 || x1 >= w || y1 >= h || (x1 - x0 + 1) * (y1 - y0 + 1) > MaxPlainTexels) return false;
    const auto pixels = texture->Pixels();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!(pixels[size_t(y) * size_t(w) + size_t(x)] == Color32(255, 255, 255, 255))) return false;
    return true;
}

} // namespace

void Renderer::Impl::DrawOverlayRun(uint32_t first, uint32_t end, bool plain) {
    if (end <= first) return;
    UseProgram(plain ? overlayPlain : overlay);
    glDrawElements(GL_TRIANGLES, GLsizei(end - first), GL_UNSIGNED_INT, (void*)(size_t(first) * sizeof(uint32_t)));
    ++stats.drawCalls;
}

void Renderer::Impl::DrawOverlays(const OverlayCover& cover) {
    if (overlays.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const GlProgram* p : {&overlayPlain, &overlay}) {
        UseProgram(*p);
        if (p->u.screenSize >= 0) glUniform2f(p->u.screenSize, float(width), float(height));
    }
    glBindVertexArray(overlayVao);
    glActiveTexture(GL_TEXTURE0);
    for (size_t l = cover.covered ? cover.list : 0; l < overlays.size(); ++l) {
        const DrawList2D* list = overlays[l];
        // Under the covering quad nothing shows.
        const uint32_t from = cover.covered && l == cover.list ? cover.firstIndex : 0;
        if (list->Indices().empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->Vertices().size() * sizeof(Vertex2D)), list->Vertices().data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->Indices().size() * sizeof(uint32_t)),
                     list->Indices().data(), GL_STREAM_DRAW);
        const auto vertexCount = uint32_t(list->Vertices().size());
        for (DrawCommand2D cmd : list->Commands()) {
            if (cmd.firstIndex + cmd.indexCount <= from) continue;
            if (cmd.firstIndex < from) {
                cmd.indexCount -= from - cmd.firstIndex;
                cmd.firstIndex = from;
            }
            if (cmd.indexCount == 0) continue;
            if (size_t(cmd.firstIndex) + cmd.indexCount > list->Indices().size()) continue;
            bool inRange = true;
            for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount && inRange; ++i)
                inRange = list->Indices()[i] < vertexCount;
            if (!inRange) continue;
            if (cmd.clip.width >= 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(cmd.clip.x, cmd.clip.y, std::max(cmd.clip.width, 0), std::max(cmd.clip.height, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            cache.BindTexture(cmd.texture);
            glBindVertexArray(overlayVao);
            // Runs of triangles that need the texture and of those that do not, in their order.
            const auto& indices = list->Indices();
            const auto& vertices = list->Vertices();
            const uint32_t end = cmd.firstIndex + cmd.indexCount;
            uint32_t runStart = cmd.firstIndex;
            bool runPlain = true;
            for (uint32_t i = cmd.firstIndex; i + 3 <= end; i += 3) {
                const bool plain = SamplesOnlyWhite(cmd.texture, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
                if (i == cmd.firstIndex) runPlain = plain;
                if (plain == runPlain) continue;
                DrawOverlayRun(runStart, i, runPlain);
                runStart = i;
                runPlain = plain;
            }
            DrawOverlayRun(runStart, end, runPlain);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    overlays.clear();
}

} // namespace Platform
