#pragma once
// Appends flat-shaded quads and boxes to one mesh (one submesh, one material), so a whole strip of
// road or a block of buildings becomes a single draw. Also keeps the triangles for a static mesh
// collider when asked to.
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/TriangleMesh.h"
#include "platform/render/Mesh.h"

namespace Platform::CityDetail {

class MeshWriter {
public:
    explicit MeshWriter(std::string name);

    // Corners in order around the quad; the winding is set so the front faces `outward`.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Vector2 ua, Vector2 ub, Vector2 uc, Vector2 ud,
              Color32 colour);
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color32 colour, Vector2 uv = {0, 0});
    // Facing up at height y, x0 <= x1 and z0 <= z1; uv from `uv(x, z)`.
    template <class UvFn>
    void Top(float x0, float z0, float x1, float z1, float y, Color32 colour, UvFn uv) {
        Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, Vector3::Up(), uv(x0, z0), uv(x0, z1), uv(x1, z1),
             uv(x1, z0), colour);
    }
    // Four vertical sides of the box from min to max, no top or bottom; uv from the world position
    // along the face (horizontal) and height, divided by `uvMetres`.
    void Sides(Vector3 min, Vector3 max, Color32 colour, float uvMetres);
    // The triangles so far, for a collider (positions only).
    std::shared_ptr<TriangleMesh> Collision() const;

    bool Empty() const { return mesh_->Indices().empty(); }
    // What is written between the two becomes one of the mesh's pieces (MeshPiece), culled on its
    // own: a building of a block, so the walls a nearer one hides are never drawn.
    void BeginPiece();
    void EndPiece();
    // Applies and hands over the mesh (with its pieces); the writer starts a new one of the same name.
    MeshPtr Finish();

private:
    MeshPtr mesh_;
    std::vector<MeshPiece> pieces_;
    size_t pieceVertex_ = 0, pieceIndex_ = 0; // where the open piece began
};

} // namespace Platform::CityDetail
