#include "Content/Cars/Hatchback.h"

#include "Content/Cars/CarModels.h"

namespace Vordane {

CarShape HatchbackShape() {
    CarShape shape; // the shape's defaults are the hatchback's proportions
    // A steep hatch from the roof down to the tail, a short nose and a raked screen.
    shape.windscreenRake = 0.5f;
    shape.rearWindowRake = 0.12f;
    shape.hatchReach = 0.62f;
    shape.deckRise = 0.26f; // the hatch glass ends above a tall tailgate
    shape.noseDrop = 0.1f;
    shape.bPillarOffset = 0.1f;
    shape.mirrors = true;
    return shape;
}

CarSpec HatchbackSpec() { return RosterCarSpec("hatchback"); }

} // namespace Vordane
