/*
 * Gives the SUV's proportions and fittings as a CarShape returned by value, with unassigned fields
 * left at their defaults.
 */
#include "Content/Cars/Suv.h"

namespace Vordane {

CarShape SuvShape() {
    CarShape shape;
    shape.width = 1.92f;
    shape.bodyHeight = 0.78f;
    shape.length = 4.6f;
    shape.cabinHeight = 0.68f;
    shape.cabinLength = 2.75f;
    shape.cabinOffset = -0.42f;
    shape.cabinTaper = 0.92f;
    shape.windscreenRake = 0.32f;
    // Close to zero, against 0.32 on the sedan.
    shape.rearWindowRake = 0.04f;
    shape.rideHeight = 0.52f;
    shape.wheelbase = 2.8f;
    shape.track = 1.68f;
    shape.wheelRadius = 0.38f;
    shape.wheelWidth = 0.29f;
    shape.roofRails = true;
    shape.bullBar = true;
    shape.spareWheel = true;
    shape.hatchReach = 0.45f; // an upright tailgate
    shape.noseDrop = 0.08f;
    shape.grille = true;
    shape.mirrors = true;
    // Replaces the default trim colour, which the sedan and the sports car keep.
    shape.trimColor = {0.2f, 0.2f, 0.22f};
    return shape;
}

} // namespace Vordane
