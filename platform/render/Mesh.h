#pragma once
// Triangle mesh as the game builds it: vertices with normal, uv and colour, 32-bit indices and
// submeshes (one material slot each). Front faces wind clockwise seen from the front, as our
// left-handed world sees them, so a face's outward normal is Cross(b - a, c - a).
// Call Apply() after editing the arrays; the renderer re-uploads a mesh whose version changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"

namespace Platform {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color32 color{255, 255, 255, 255}; // multiplied with the material colour
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// A run of submesh 0's triangles with its own box (model space), culled on its own: one building of
// a block merged into one mesh, say. A software rasteriser walks every pixel of a hidden wall, so
// what a nearer one hides is better never sent.
struct MeshPiece {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Bounds bounds;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::vector<Vertex>& Vertices() { return vertices_; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    std::vector<uint32_t>& Indices() { return indices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

    // With no submesh declared, the whole index list is submesh 0.
    size_t SubMeshCount() const { return subMeshes_.empty() ? 1 : subMeshes_.size(); }
    SubMesh GetSubMesh(size_t index) const;
    void SetSubMeshes(std::vector<SubMesh> subMeshes) { subMeshes_ = std::move(subMeshes); }

    // Pieces must lie within submesh 0, in index order, apart; ones that do not are dropped with a
    // warning. Kept through Apply(); Clear() drops them.
    void SetPieces(std::vector<MeshPiece> pieces);
    const std::vector<MeshPiece>& Pieces() const { return pieces_; }

    size_t TriangleCount() const { return indices_.size() / 3; }
    const Bounds& GetBounds() const { return bounds_; }
    void RecalculateBounds();
    // One normal per face corner from the winding (flat shading); shared vertices get the average.
    void RecalculateNormals();
    void Clear();

    // Marks the arrays changed (bounds recomputed); cheap, the upload happens at the next draw.
    void Apply();
    uint64_t Version() const { return version_; }

    // GPU side, managed by the renderer only.
    mutable uint32_t gpuHandle = 0;
    mutable uint64_t gpuVersion = 0;
    static inline void (*releaseGpu)(uint32_t handle) = nullptr;

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    std::vector<MeshPiece> pieces_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace Platform
