#pragma once
// The car's body as one lofted surface: nose, bonnet, windscreen, roof, rear glass and tail in one
// skin with rounded edges, a glasshouse narrowing to the roof and the wheel arches cut out of the
// sides. Built in the body's space (origin at the centre of the lower body, Z forward, metres).
#include "Content/Cars/CarShape.h"
#include "platform/render/Mesh.h"

namespace Vordane {

struct CarBodyMeshes {
    Platform::MeshPtr shell;   // the painted skin, the glass openings dark behind the windows
    Platform::MeshPtr roof;    // the roof panel of the same skin (painted)
    Platform::MeshPtr windows; // the glass over the openings, a few millimetres out
};

// Where the glasshouse lies along the body (m, body space): the windscreen from its base to the roof,
// the roof, the rear glass from the roof down to its base.
struct Glasshouse {
    float screenBase, roofFront, roofRear, rearBase;
};

Glasshouse GlasshouseOf(const CarShape& shape);
// Height of the body's top line at z (body space): the nose, bonnet, glass, roof and deck.
float BodyTopAt(const CarShape& shape, float z);
CarBodyMeshes BuildCarBody(const CarShape& shape);

} // namespace Vordane
