#pragma once
// Procedural low-poly meshes, centred on the origin, in metres. Faces are flat-shaded (one normal per
// face) unless `smooth` is asked for; uvs run 0..1 across each face (times `uvScale` for planes).
#include <span>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace Platform {

struct MeshPart {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform;                       // part space to merged-mesh space
    Color32 color{255, 255, 255, 255};         // multiplied into the part's vertex colours
};

namespace MeshBuilder {

MeshPtr Box(Vector3 size);
// A box whose twelve edges are cut by `bevel` metres (clamped below half the smallest side).
MeshPtr BevelledBox(Vector3 size, float bevel);
// Along Y; radii may differ (a cone has topRadius 0). segments 3..256.
MeshPtr Cylinder(float bottomRadius, float topRadius, float height, int segments, bool smooth = false);
// In the XZ plane facing up; `subdivisions` cells per side (1..256).
MeshPtr Plane(float width, float depth, int subdivisions = 1, Vector2 uvScale = Vector2(1, 1));
// Flat annulus in the XZ plane facing up (a roundabout, a road ring); uvs are planar, one unit per
// `uvMetres` metres, so textures keep their scale whatever the radius. segments 3..256.
MeshPtr Ring(float innerRadius, float outerRadius, int segments, float uvMetres = 1.0f);
// UV sphere: segments around (3..256), rings from pole to pole (2..128).
MeshPtr Sphere(float radius, int segments, int rings, bool smooth = false);
// One mesh (one submesh) holding every part, transformed and tinted: a whole static prop or block of
// buildings then draws in one call with one material.
MeshPtr Merge(std::span<const MeshPart> parts);

} // namespace MeshBuilder
} // namespace Platform
