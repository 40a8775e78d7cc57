// The 2D lists submitted this frame, drawn over the scene at full resolution.
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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
    // A covered frame (a loading screen) is drawn as it comes: it changes from frame to frame.
    const bool same = !cover.covered && SameOverlaysAsLast();
    if (!same) overlayCached = false;
    if (overlays.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const GlProgram* p : {&overlayPlain, &overlay}) {
        UseProgram(*p);
        if (p->u.screenSize >= 0) glUniform2f(p->u.screenSize, float(width), float(height));
    }
    glActiveTexture(GL_TEXTURE0);
    if (same && (overlayCached || CacheOverlays())) {
        DrawCachedOverlays();
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawOverlayLists(cover);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    overlays.clear();
}

// Whether this frame's lists, their textures and the screen are as the last frame's; keeps this
// frame's for the next.
bool Renderer::Impl::SameOverlaysAsLast() {
    bool same = lastOverlays.size() == overlays.size() && lastOverlayReleases == cache.texturesReleased &&
                lastOverlayWidth == width && lastOverlayHeight == height;
    lastOverlays.resize(overlays.size());
    lastOverlayReleases = cache.texturesReleased;
    lastOverlayWidth = width;
    lastOverlayHeight = height;
    for (size_t l = 0; l < overlays.size(); ++l) {
        const DrawList2D& list = *overlays[l];
        OverlaySnapshot& last = lastOverlays[l];
        const auto equal = [](const auto& a, const auto& b) {
            return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
        };
        bool versionsSame = last.versions.size() == list.Commands().size();
        last.versions.resize(list.Commands().size());
        for (size_t c = 0; c < list.Commands().size(); ++c) {
            const Texture* t = list.Commands()[c].texture;
            const uint64_t version = t ? t->Version() : 0;
            versionsSame = versionsSame && last.versions[c] == version;
            last.versions[c] = version;
        }
        bool commandsSame = last.commands.size() == list.Commands().size();
        for (size_t c = 0; commandsSame && c < last.commands.size(); ++c) {
            const DrawCommand2D &a = last.commands[c], &b = list.Commands()[c];
            commandsSame = a.texture == b.texture && a.clip == b.clip && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
        }
        if (versionsSame && commandsSame && equal(last.vertices, list.Vertices()) && equal(last.indices, list.Indices())) continue;
        same = false;
        last.vertices = list.Vertices();
        last.indices = list.Indices();
        last.commands = list.Commands();
    }
    return same;
}

// Draws the lists into overlayTexture (premultiplied: colour times coverage, and the coverage) and
// works out the tiles they touch; false when the target cannot be had.
bool Renderer::Impl::CacheOverlays() {
    GLint screenFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);
    if (!overlayFbo) glGenFramebuffers(1, &overlayFbo);
    if (!overlayTexture) glGenTextures(1, &overlayTexture);
    glBindTexture(GL_TEXTURE_2D, overlayTexture);
    if (overlayTextureWidth != width || overlayTextureHeight != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        overlayTextureWidth = width;
        overlayTextureHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, overlayFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, overlayTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
        return false;
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Over a clear target these add up to what the lists leave of whatever lies under them.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawOverlayLists(OverlayCover{});
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
    // The tiles any triangle's box reaches (within its clip), then a quad for each row's run of them.
    constexpr int Tile = 32;
    const int columns = (width + Tile - 1) / Tile, rows = (height + Tile - 1) / Tile;
    std::vector<uint8_t> touched(size_t(columns) * size_t(rows), 0);
    for (const DrawList2D* list : overlays) {
        const auto& vertices = list->Vertices();
        const auto& indices = list->Indices();
        for (const DrawCommand2D& cmd : list->Commands()) {
            const uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount, uint32_t(indices.size()));
            for (uint32_t i = cmd.firstIndex; i + 3 <= end; i += 3) {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (uint32_t k = i; k < i + 3; ++k) {
                    if (indices[k] >= vertices.size()) continue;
                    const Vector2 p = vertices[indices[k]].position;
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
                if (cmd.clip.width >= 0) {
                    x0 = std::max(x0, float(cmd.clip.x)), y0 = std::max(y0, float(cmd.clip.y));
                    x1 = std::min(x1, float(cmd.clip.x + cmd.clip.width)), y1 = std::min(y1, float(cmd.clip.y + cmd.clip.height));
                }
                // Not numbers, off the screen or empty: nothing of it shows.
                if (!(x0 < x1 && y0 < y1 && x1 > 0.0f && y1 > 0.0f && x0 < float(width) && y0 < float(height))) continue;
                const int c0 = std::max(int(x0) / Tile, 0), c1 = std::min(int(std::ceil(x1)) / Tile, columns - 1);
                const int r0 = std::max(int(y0) / Tile, 0), r1 = std::min(int(std::ceil(y1)) / Tile, rows - 1);
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c) touched[size_t(r) * size_t(columns) + size_t(c)] = 1;
            }
        }
    }
    overlayTiles.clear();
    overlayTileIndices.clear();
    const float w = float(width), h = float(height);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns;) {
            if (!touched[size_t(r) * size_t(columns) + size_t(c)]) {
                ++c;
                continue;
            }
            int e = c;
            while (e < columns && touched[size_t(r) * size_t(columns) + size_t(e)]) ++e;
            const float xa = float(c * Tile), xb = std::min(float(e * Tile), w);
            const float ya = float(r * Tile), yb = std::min(float((r + 1) * Tile), h);
            const auto base = uint32_t(overlayTiles.size());
            for (const Vector2 p : {Vector2(xa, ya), Vector2(xb, ya), Vector2(xb, yb), Vector2(xa, yb)})
                overlayTiles.push_back({p, {p.x / w, p.y / h}, Color32(255, 255, 255, 255)});
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) overlayTileIndices.push_back(base + k);
            c = e;
        }
    overlayCached = true;
    return true;
}

// The cached overlay over the scene: its colour added to what it leaves of the scene.
void Renderer::Impl::DrawCachedOverlays() {
    if (overlayTileIndices.empty()) return;
    glDisable(GL_SCISSOR_TEST);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(overlay);
    glBindTexture(GL_TEXTURE_2D, overlayTexture);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayTiles.size() * sizeof(Vertex2D)), overlayTiles.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(overlayTileIndices.size() * sizeof(uint32_t)), overlayTileIndices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(overlayTileIndices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
}

void Renderer::Impl::DrawOverlayLists(const OverlayCover& cover) {
    glBindVertexArray(overlayVao);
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
}

} // namespace Platform
