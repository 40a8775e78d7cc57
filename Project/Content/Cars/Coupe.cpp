#include "Content/Cars/Coupe.h"

namespace Vordane {

CarShape CoupeShape() {
    CarShape shape;
    shape.width = 1.78f;
    shape.bodyHeight = 0.5f;
    shape.length = 4.3f;
    shape.cabinHeight = 0.5f;
    shape.cabinLength = 2.05f;
    shape.cabinOffset = -0.22f;
    shape.cabinTaper = 0.84f;
    // A roof much shorter than the glass's base: a raked screen and a fastback.
    shape.windscreenRake = 0.6f;
    shape.rearWindowRake = 0.75f;
    shape.rideHeight = 0.3f;
    shape.wheelbase = 2.6f;
    shape.track = 1.58f;
    shape.wheelRadius = 0.32f;
    shape.wheelWidth = 0.25f;
    shape.hatchReach = 0.2f; // a fastback down to a short deck
    shape.deckRise = 0.05f;
    shape.bPillar = false;
    shape.grille = true;
    shape.mirrors = true;
    return shape;
}

} // namespace Vordane
