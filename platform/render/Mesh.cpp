/*
 * Derives bounds, normals and valid pieces from a mesh's arrays, and raises the version that tells
 * the renderer to upload again. Editing the arrays changes neither bounds nor version until
 * Apply() runs.
 */
#include "platform/render/Mesh.h"

#include <string>

#include "platform/core/Log.h"

namespace Platform {

Mesh::~Mesh() {
    // The hook is null while no GPU cache exists, and then there is nothing to free.
    if (gpuHandle && releaseGpu) releaseGpu(gpuHandle);
}

SubMesh Mesh::GetSubMesh(size_t index) const {
    if (subMeshes_.empty()) return {0, uint32_t(indices_.size())};
    // An index past the declared submeshes gives an empty range, which draws nothing.
    if (index >= subMeshes_.size()) return {};
    return subMeshes_[index];
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0].position, hi = lo;
    for (const Vertex& v : vertices_) {
        lo = Vector3::Min(lo, v.position);
        hi = Vector3::Max(hi, v.position);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    for (Vertex& v : vertices_) v.normal = Vector3::Zero();
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // The cross product's length is twice the triangle's area, so larger faces weigh more in a
        // shared vertex's normal.
        const Vector3 n = Vector3::Cross(vertices_[b].position - vertices_[a].position,
                                         vertices_[c].position - vertices_[a].position);
        vertices_[a].normal += n;
        vertices_[b].normal += n;
        vertices_[c].normal += n;
    }
    for (Vertex& v : vertices_) {
        v.normal = v.normal.Normalized();
        // Unused vertices and those of zero-area triangles sum to zero and get an upward normal
        // instead.
        if (v.normal.SqrMagnitude() == 0.0f) v.normal = Vector3::Up();
    }
}

void Mesh::SetPieces(std::vector<MeshPiece> pieces) {
    const SubMesh sub = GetSubMesh(0);
    // Sums are taken in 64 bits so that a large start plus count cannot wrap and pass the range
    // test.
    const uint64_t end = uint64_t(sub.firstIndex) + sub.indexCount;
    uint64_t after = sub.firstIndex; // where the next piece may start
    size_t kept = 0;
    for (const MeshPiece& p : pieces) {
        const uint64_t first = p.firstIndex, last = first + p.indexCount;
        // With submesh 0 at 0..12, pieces 0+6, 3+6 and 6+6 keep the first and third; the second
        // starts before 6. Kept pieces move to the front of the same vector.
        if (p.indexCount == 0 || p.indexCount % 3 != 0 || first % 3 != 0 || first < after || last > end) continue;
        after = last;
        pieces[kept++] = p;
    }
    if (kept < pieces.size())
        Log::Warning("mesh \"" + name_ + "\": " + std::to_string(pieces.size() - kept) +
                     " pieces overlap, are out of order or lie outside submesh 0; they are drawn with the rest");
    pieces.resize(kept);
    pieces_ = std::move(pieces);
}

void Mesh::Clear() {
    vertices_.clear();
    indices_.clear();
    subMeshes_.clear();
    pieces_.clear();
    Apply();
}

void Mesh::Apply() {
    RecalculateBounds();
    ++version_;
}

} // namespace Platform
