/*
 * Fills in the saloon's proportions and returns them by value; no mesh is made here. A CarShape
 * field not assigned keeps its default, so changing those defaults can alter this car too.
 */
#include "Content/Cars/Sedan.h"

namespace Vordane {

CarShape SedanShape() {
    CarShape shape;
    shape.width = 1.8f;
    shape.bodyHeight = 0.56f;
    shape.length = 4.65f;
    shape.cabinHeight = 0.56f;
    shape.cabinLength = 2.4f;
    shape.cabinOffset = -0.15f; // a bonnet and a boot of about the same length
    shape.cabinTaper = 0.86f;
    shape.windscreenRake = 0.38f;
    shape.rearWindowRake = 0.32f;
    shape.rideHeight = 0.34f;
    shape.wheelbase = 2.75f;
    shape.track = 1.58f;
    shape.wheelRadius = 0.32f;
    shape.wheelWidth = 0.24f;
    shape.deckRise = 0.06f;
    shape.grille = true;
    shape.mirrors = true;
    return shape;
}

} // namespace Vordane
