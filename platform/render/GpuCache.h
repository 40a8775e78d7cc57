#pragma once
// GL copies of meshes and textures, made at first use and refreshed when the CPU side's version
// changes (a texture of the same size goes up with glTexSubImage2D). Internal to the renderer; one
// at a time, with its context current. When it goes, every GL object goes with it and live meshes
// and textures forget their handles, so a later context uploads them afresh.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace Platform {

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLuint uvDensity = 0; // a float per vertex (UvDensity.h), for mip levels worked out per vertex
    };
    // Binds the mesh's VAO, uploading when new or changed. The VAO has the vertex attributes set and
    // the instance attributes enabled with divisor 1; the renderer points those at the instance
    // buffer per draw. Null (logged once per version) for a mesh with indices past its vertices.
    const MeshBuffers* Bind(const Mesh& mesh);
    // Binds to the active texture unit; null binds plain white.
    void BindTexture(const Texture* texture);

    int textureUploads = 0;
    uint64_t texturesReleased = 0; // bumped as each texture's GPU copy goes
    int meshUploads = 0;

private:
    struct TextureEntry {
        const Texture* owner = nullptr;
        int width = 0, height = 0;
    };
    struct MeshEntry {
        const Mesh* owner = nullptr;
        MeshBuffers buffers;
        size_t vertexBytes = 0, indexBytes = 0;
        bool valid = false;
    };
    static void ReleaseTexture(uint32_t handle);
    static void ReleaseMesh(uint32_t handle);
    void Upload(const Texture& texture, TextureEntry& entry);

    static inline GpuCache* active_ = nullptr;
    std::unordered_map<GLuint, TextureEntry> textures_;
    std::vector<MeshEntry> meshes_; // handle = index + 1
    std::vector<uint32_t> freeMeshes_;
    GLuint white_ = 0;
    std::vector<float> uvDensity_; // scratch for uploads
    float maxAnisotropy_ = 0.0f;
    bool software_ = false;
};

} // namespace Platform
