/*
 * Builds one mesh by appending vertices and index triples, with fresh vertices for each face so
 * that its normal and colour stay flat. Sides goes through Quad, which like Triangle picks the
 * winding from the outward direction. BeginPiece notes how far the mesh has grown, and EndPiece
 * turns what was added since into an index range with its bounds. Finish hands the mesh over and
 * starts an empty one, so a piece has to be opened and closed before it.
 */
#include "platform/city/CityMeshWriter.h"

namespace Platform::CityDetail {

MeshWriter::MeshWriter(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

void MeshWriter::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Vector2 ua, Vector2 ub, Vector2 uc,
                      Vector2 ud, Color32 colour) {
    auto& v = mesh_->Vertices();
    auto& idx = mesh_->Indices();
    const Vector3 n = outward.Normalized();
    const auto base = uint32_t(v.size());
    v.push_back({a, n, ua, colour});
    v.push_back({b, n, ub, colour});
    v.push_back({c, n, uc, colour});
    v.push_back({d, n, ud, colour});
    // A negative sign means a, b, c turn away from `outward`, so the last two indices of each
    // triangle are swapped. A quad with no area gives 0 and keeps the given order.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) >= 0.0f)
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void MeshWriter::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color32 colour, Vector2 uv) {
    auto& v = mesh_->Vertices();
    auto& idx = mesh_->Indices();
    const Vector3 n = outward.Normalized();
    const auto base = uint32_t(v.size());
    v.push_back({a, n, uv, colour});
    v.push_back({b, n, uv, colour});
    v.push_back({c, n, uv, colour});
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) >= 0.0f)
        idx.insert(idx.end(), {base, base + 1, base + 2});
    else
        idx.insert(idx.end(), {base, base + 2, base + 1});
}

void MeshWriter::Sides(Vector3 lo, Vector3 hi, Color32 colour, float uvMetres) {
    const float k = 1.0f / uvMetres;
    const float v0 = lo.y * k, v1 = hi.y * k;
    // -Z, +Z faces run along X; -X, +X faces along Z.
    Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1}, {lo.x * k, v0},
         {hi.x * k, v0}, {hi.x * k, v1}, {lo.x * k, v1}, colour);
    // u is negated here and on the -X face, whose first corner lies at the high end, so it still
    // rises from first corner to second and the texture is not mirrored: x from 8 to 2 with k =
    // 0.5 gives -4 to -1.
    Quad({hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1}, {-hi.x * k, v0},
         {-lo.x * k, v0}, {-lo.x * k, v1}, {-hi.x * k, v1}, colour);
    Quad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0}, {-hi.z * k, v0},
         {-lo.z * k, v0}, {-lo.z * k, v1}, {-hi.z * k, v1}, colour);
    Quad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0}, {lo.z * k, v0},
         {hi.z * k, v0}, {hi.z * k, v1}, {lo.z * k, v1}, colour);
}

std::shared_ptr<TriangleMesh> MeshWriter::Collision() const {
    auto out = std::make_shared<TriangleMesh>();
    out->vertices.reserve(mesh_->Vertices().size());
    for (const Vertex& v : mesh_->Vertices()) out->vertices.push_back(v.position);
    out->indices = mesh_->Indices();
    return out;
}

void MeshWriter::BeginPiece() {
    pieceVertex_ = mesh_->Vertices().size();
    pieceIndex_ = mesh_->Indices().size();
}

void MeshWriter::EndPiece() {
    const auto& v = mesh_->Vertices();
    const size_t indices = mesh_->Indices().size();
    // Nothing was written since BeginPiece, so there is no first vertex to start a box from and no
    // piece is recorded.
    if (indices <= pieceIndex_ || v.size() <= pieceVertex_) return;
    // Starting at the first vertex with zero size keeps the origin out of the bounds.
    Bounds box(v[pieceVertex_].position, Vector3::Zero());
    for (size_t i = pieceVertex_ + 1; i < v.size(); ++i) box.Encapsulate(v[i].position);
    pieces_.push_back({uint32_t(pieceIndex_), uint32_t(indices - pieceIndex_), box});
}

MeshPtr MeshWriter::Finish() {
    MeshPtr done = std::move(mesh_);
    if (!pieces_.empty()) done->SetPieces(std::move(pieces_));
    pieces_.clear();
    done->Apply();
    // mesh_ was moved from and is null here, so the name is read from the finished mesh.
    mesh_ = std::make_shared<Mesh>(done->Name());
    return done;
}

} // namespace Platform::CityDetail
