/*
 * Keeps OpenGL objects in step with the CPU-side meshes and textures by comparing version numbers
 * at bind time. BindTexture and Bind create the objects when needed, store the handle in the
 * mutable fields of the const owner, and upload when its gpuVersion differs from Version(). The
 * static release functions are installed as hooks on Texture and Mesh and reach the cache through
 * active_, so a release after it has gone does nothing. Texture handles are GL names looked up in
 * a map; mesh handles are one-based slots in a vector, reused through a free list.
 */
#include "platform/render/GpuCache.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/GlShaders.h"
#include "platform/render/UvDensity.h"
#include "platform/render/Renderer.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace Platform {

GpuCache::GpuCache() {
    if (active_) Log::Error("a second GPU cache replaces the first; its objects leak");
    active_ = this;
    Texture::releaseGpu = &GpuCache::ReleaseTexture;
    Mesh::releaseGpu = &GpuCache::ReleaseMesh;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint32_t white = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // GL's default minifying filter expects mipmaps; with one level and no plain filter the
    // texture would be incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Software rasterisers pay for every texel fetched: no anisotropic filtering and no blend between
    // mip levels there (GPUs do both almost free).
    software_ = IsSoftwareRasterizer();
    if (!software_ && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
        // A driver limit of 16 becomes 4 and one of 2 stays 2. If the query is skipped the value
        // stays 0, and Upload then leaves the parameter unset.
        maxAnisotropy_ = std::min(maxAnisotropy_, 4.0f);
    }
}

// Writes through each entry's owner pointer, so an owner that dies earlier must have had its
// handle released first.
GpuCache::~GpuCache() {
    for (auto& [id, entry] : textures_) {
        glDeleteTextures(1, &id);
        entry.owner->gpuHandle = 0;
        entry.owner->gpuVersion = 0;
    }
    for (MeshEntry& m : meshes_) {
        if (!m.owner) continue;
        glDeleteVertexArrays(1, &m.buffers.vao);
        glDeleteBuffers(1, &m.buffers.vbo);
        glDeleteBuffers(1, &m.buffers.ibo);
        glDeleteBuffers(1, &m.buffers.uvDensity);
        m.owner->gpuHandle = 0;
        m.owner->gpuVersion = 0;
    }
    glDeleteTextures(1, &white_);
    // A cache that has since been replaced must not unhook its successor.
    if (active_ == this) {
        active_ = nullptr;
        Texture::releaseGpu = nullptr;
        Mesh::releaseGpu = nullptr;
    }
}

void GpuCache::ReleaseTexture(uint32_t handle) {
    if (!active_) return;
    auto it = active_->textures_.find(handle);
    if (it == active_->textures_.end()) return;
    const GLuint id = handle;
    glDeleteTextures(1, &id);
    active_->textures_.erase(it);
    ++active_->texturesReleased;
}

void GpuCache::ReleaseMesh(uint32_t handle) {
    if (!active_ || handle == 0 || handle > active_->meshes_.size()) return;
    MeshEntry& m = active_->meshes_[handle - 1];
    if (!m.owner) return;
    glDeleteVertexArrays(1, &m.buffers.vao);
    glDeleteBuffers(1, &m.buffers.vbo);
    glDeleteBuffers(1, &m.buffers.ibo);
    glDeleteBuffers(1, &m.buffers.uvDensity);
    // The null owner marks the slot free, so releasing the handle again cannot list it twice. The
    // zeroed byte sizes make the next mesh here allocate storage, which its new buffers lack.
    m = MeshEntry{};
    active_->freeMeshes_.push_back(handle);
}

// Works on whatever is bound to GL_TEXTURE_2D, so BindTexture binds the texture before calling
// this.
void GpuCache::Upload(const Texture& texture, TextureEntry& entry) {
    const auto pixels = texture.Pixels();
    if (entry.width == texture.Width() && entry.height == texture.Height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        entry.width = texture.Width();
        entry.height = texture.Height();
    }
    const bool mip = texture.mipmaps && texture.filter != TextureFilter::Point;
    // Rebuilt on every upload, since the smaller levels would otherwise still show the old pixels.
    if (mip) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = texture.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps the minifying filter equals the magnifying one, because a mipmap filter
    // would need levels that were not generated.
    const GLint min = mip ? (software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
    const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mip && maxAnisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy_);
    texture.gpuVersion = texture.Version();
    ++textureUploads;
}

void GpuCache::BindTexture(const Texture* texture) {
    if (!texture) {
        glBindTexture(GL_TEXTURE_2D, white_);
        return;
    }
    // A handle that is not in the map belongs to no texture held here, so it is treated like 0 and
    // a new object is made.
    if (texture->gpuHandle == 0 || !textures_.contains(texture->gpuHandle)) {
        GLuint id = 0;
        glGenTextures(1, &id);
        texture->gpuHandle = id;
        texture->gpuVersion = 0;
        textures_[id] = TextureEntry{texture};
    }
    glBindTexture(GL_TEXTURE_2D, texture->gpuHandle);
    if (texture->gpuVersion != texture->Version()) Upload(*texture, textures_[texture->gpuHandle]);
}

// The result points into meshes_, so use it before binding another mesh: adding a slot may move
// the vector's storage.
const GpuCache::MeshBuffers* GpuCache::Bind(const Mesh& mesh) {
    uint32_t handle = mesh.gpuHandle;
    if (handle == 0 || handle > meshes_.size() || meshes_[handle - 1].owner != &mesh) {
        if (!freeMeshes_.empty()) {
            handle = freeMeshes_.back();
            freeMeshes_.pop_back();
        } else {
            meshes_.emplace_back();
            // The size after appending is index + 1, so the first mesh gets handle 1 and 0 stays
            // free to mean no GPU copy.
            handle = uint32_t(meshes_.size());
        }
        MeshEntry& e = meshes_[handle - 1];
        e.owner = &mesh;
        glGenVertexArrays(1, &e.buffers.vao);
        glGenBuffers(1, &e.buffers.vbo);
        glGenBuffers(1, &e.buffers.ibo);
        glGenBuffers(1, &e.buffers.uvDensity);
        // The VAO records the index buffer binding and, at each glVertexAttribPointer call, the
        // array buffer bound at that moment. That is why vbo is bound before the first four
        // attributes and uvDensity just before its own.
        glBindVertexArray(e.buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.buffers.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.buffers.ibo);
        using namespace GlShaders;
        const auto stride = GLsizei(sizeof(Vertex));
        glEnableVertexAttribArray(PositionAttribute);
        glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(NormalAttribute);
        glVertexAttribPointer(NormalAttribute, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(UvAttribute);
        glVertexAttribPointer(UvAttribute, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
        glEnableVertexAttribArray(ColorAttribute);
        glVertexAttribPointer(ColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex, color));
        glBindBuffer(GL_ARRAY_BUFFER, e.buffers.uvDensity);
        glEnableVertexAttribArray(UvDensityAttribute);
        glVertexAttribPointer(UvDensityAttribute, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
        // Covers locations 4 to 8: three matrix rows, colour and emission. The density at 9 stays
        // per vertex.
        for (GLuint a = InstanceRow0Attribute; a <= InstanceEmissionAttribute; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        mesh.gpuHandle = handle;
        // Mesh versions start at 1, so 0 forces the upload below.
        mesh.gpuVersion = 0;
    }
    MeshEntry& e = meshes_[handle - 1];
    // Bound before any upload because the index buffer is reached through the VAO; with another
    // VAO bound, the index data would land in that mesh's buffer.
    glBindVertexArray(e.buffers.vao);
    if (mesh.gpuVersion != mesh.Version()) {
        const auto& v = mesh.Vertices();
        const auto& i = mesh.Indices();
        const bool whole = i.size() % 3 == 0;
        // With 4 vertices a highest index of 3 passes and 4 fails. An empty index list skips the
        // comparison, so a mesh with no vertices either is still valid.
        const uint32_t top = i.empty() ? 0 : *std::max_element(i.begin(), i.end());
        e.valid = whole && (i.empty() || top < v.size());
        if (!e.valid) {
            Log::Error("mesh \"" + mesh.Name() + "\" has indices past its " + std::to_string(v.size()) +
                       " vertices or a partial triangle; it is not drawn");
            // Recording the version of a rejected mesh stops the check and the log from repeating
            // on each bind; valid stays false, so later binds return null until the mesh changes.
            mesh.gpuVersion = mesh.Version();
            return nullptr;
        }
        const size_t vb = v.size() * sizeof(Vertex), ib = i.size() * sizeof(uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, e.buffers.vbo);
        // Same size: overwrite in place; otherwise let the driver hand us fresh storage.
        if (vb == e.vertexBytes && vb > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), v.data());
        else
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vb), v.data(), GL_STATIC_DRAW);
        UvDensityLog2(v, i, uvDensity_);
        glBindBuffer(GL_ARRAY_BUFFER, e.buffers.uvDensity);
        // There is one density per vertex, so an unchanged vertex size means this buffer's size is
        // unchanged too.
        if (vb == e.vertexBytes && vb > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(uvDensity_.size() * sizeof(float)), uvDensity_.data());
        else
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uvDensity_.size() * sizeof(float)), uvDensity_.data(), GL_STATIC_DRAW);
        if (ib == e.indexBytes && ib > 0)
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), i.data());
        else
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), i.data(), GL_STATIC_DRAW);
        e.vertexBytes = vb;
        e.indexBytes = ib;
        mesh.gpuVersion = mesh.Version();
        ++meshUploads;
    }
    return e.valid ? &e.buffers : nullptr;
}

} // namespace Platform
