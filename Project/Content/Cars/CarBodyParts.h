#pragma once
// The pieces of a car beyond its lofted body (CarBody.h): where the roof lies, and the optional
// extras (load bed, flares, wing, rails, bull bar...). Everything is in the body's space: origin at the
// centre of the lower body, Z forward, metres.
#include "Content/Cars/CarMeshes.h"
#include "Content/Cars/CarShape.h"
#include "platform/render/Mesh.h"

namespace Vordane::BodyParts {

struct RoofSlab {
    Platform::Vector3 centre;
    Platform::Vector3 size;
};

// Y of the cabin's centre line (the lower body's top plus half the cabin height).
float CabinCentreY(const CarShape& shape);
RoofSlab Roof(const CarShape& shape);

// Extras in the body colour (bed walls, flares, wing, mirrors), or null when the shape has none.
Platform::MeshPtr PaintedExtras(const CarShape& shape, const CarMeshes& meshes);
// Unpainted extras with their colours baked into the vertices (grille, rails, bull bar, bed liner,
// wing struts, spare wheel), for a white material; null when the shape has none.
Platform::MeshPtr TrimExtras(const CarShape& shape, const CarMeshes& meshes);

} // namespace Vordane::BodyParts
