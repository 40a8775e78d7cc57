#pragma once
// The fifteen rims a car can wear and the tyre they sit in, built by one procedural generator from a
// short description each: how many spokes and of what shape, how deep the face sits in the lip, a
// polished outer lip for a two-piece rim, and the finish. Unit sizes: a rim has a radius of 1 with its
// face towards +X (its lip at x = 0, the rest behind it); the tyre's outer radius and width are 1,
// along X.
#include <array>

#include "Content/Cars/CarMeshes.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace Vordane {

enum class SpokeStyle : uint8_t {
    Straight, // plain bars from hub to lip
    Split,    // each spoke forks in two towards the lip
    Twisted,  // swept round like a turbine's blades
    Mesh,     // two swept sets crossing into a lattice
    Star,     // wide at the hub, narrowing to the lip
    Disc,     // a closed face pierced by slots
};

struct RimDesign {
    const char* name;
    int spokes;          // spokes, forks or slots
    SpokeStyle style;
    float spokeWidth;    // at the lip, in rim radii
    float dish;          // how deep the face sits behind the lip, in rim radii
    bool twoPiece;       // a polished lip around the face
    Platform::Color32 finish; // the face's colour
};

const std::array<RimDesign, WheelVariantCount>& RimDesigns();
Platform::MeshPtr BuildRim(const RimDesign& design);
Platform::MeshPtr BuildTyre();

} // namespace Vordane
