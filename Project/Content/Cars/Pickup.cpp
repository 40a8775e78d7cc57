/*
 * Describes the pickup by overriding the default car shape's proportions and switching on its
 * extras.
 */
#include "Content/Cars/Pickup.h"

namespace Vordane {

CarShape PickupShape() {
    CarShape shape;
    shape.width = 1.9f;
    shape.bodyHeight = 0.72f;
    shape.length = 5.2f;
    shape.cabinHeight = 0.62f;
    shape.cabinLength = 1.85f;
    shape.cabinOffset = 0.33f; // the cab ends just ahead of the bed's bulkhead
    shape.cabinTaper = 0.9f;
    shape.windscreenRake = 0.28f;
    shape.rearWindowRake = 0.04f;
    // Measured from the tail at -2.6, the bed reaches forward to -0.65, which is 5.5 cm behind the
    // cab's rear at 0.33 - 0.925 = -0.595.
    shape.bedLength = 1.95f;
    shape.bedWallHeight = 0.32f;
    shape.rideHeight = 0.5f;
    shape.wheelbase = 3.2f;
    shape.track = 1.66f;
    shape.wheelRadius = 0.39f;
    shape.wheelWidth = 0.3f;
    shape.deckRise = 0.0f; // the bed's floor
    shape.tailDrop = 0.0f;
    shape.noseDrop = 0.06f;
    shape.bPillar = false;
    shape.grille = true;
    shape.mirrors = true;
    return shape;
}

} // namespace Vordane
