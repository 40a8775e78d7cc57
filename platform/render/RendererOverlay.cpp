// The 2D lists submitted this frame, drawn over the scene at full resolution.
#include "platform/render/RendererImpl.h"

#include <algorithm>

#include "platform/render/DrawList2D.h"

namespace Platform {

void Renderer::Impl::DrawOverlays(const OverlayCover& cover) {
    if (overlays.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(overlay);
    if (overlay.u.screenSize >= 0) glUniform2f(overlay.u.screenSize, float(width), float(height));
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
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                           (void*)(size_t(cmd.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    overlays.clear();
}

} // namespace Platform
