#pragma once
// The shape pieces of a car body that depend on its spec beyond the plain boxes: the glasshouse, the
// roof above it and the optional extras (load bed, flares, wing, rails, bull bar...). Everything is in
// the body's space: origin at the centre of the lower body, Z forward, metres.
#include "Content/Cars/CarSpec.h"
#include "platform/render/Mesh.h"

namespace Vordane::CarParts {

struct RoofSlab {
    Platform::Vector3 centre;
    Platform::Vector3 size;
};

// Y of the cabin's centre line (the lower body's top plus half the cabin height).
float CabinCentreY(const CarSpec& spec);
// The glass block under the roof: bevelled and upright for an unraked spec, a raked prism otherwise.
// Its local origin is WindowCentre().
Platform::MeshPtr WindowMesh(const CarSpec& spec);
Platform::Vector3 WindowCentre(const CarSpec& spec);
RoofSlab Roof(const CarSpec& spec);

// Extras in the body colour (bed walls, flares, wing, mirrors), or null when the spec has none.
Platform::MeshPtr PaintedExtras(const CarSpec& spec);
// Unpainted extras with their colours baked into the vertices (grille, rails, bull bar, bed liner,
// wing struts, spare wheel), for a white material; null when the spec has none.
Platform::MeshPtr TrimExtras(const CarSpec& spec);

} // namespace Vordane::CarParts
