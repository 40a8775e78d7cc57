#include "platform/render/Mesh.h"

namespace Platform {

Mesh::~Mesh() {
    if (gpuHandle && releaseGpu) releaseGpu(gpuHandle);
}

SubMesh Mesh::GetSubMesh(size_t index) const {
    if (subMeshes_.empty()) return {0, uint32_t(indices_.size())};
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
        const Vector3 n = Vector3::Cross(vertices_[b].position - vertices_[a].position,
                                         vertices_[c].position - vertices_[a].position);
        vertices_[a].normal += n;
        vertices_[b].normal += n;
        vertices_[c].normal += n;
    }
    for (Vertex& v : vertices_) {
        v.normal = v.normal.Normalized();
        if (v.normal.SqrMagnitude() == 0.0f) v.normal = Vector3::Up();
    }
}

void Mesh::Clear() {
    vertices_.clear();
    indices_.clear();
    subMeshes_.clear();
    Apply();
}

void Mesh::Apply() {
    RecalculateBounds();
    ++version_;
}

} // namespace Platform
