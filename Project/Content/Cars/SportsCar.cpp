/*
 * Gives the sports car's proportions as a CarShape returned by value, leaving unassigned fields at
 * their defaults.
 */
#include "Content/Cars/SportsCar.h"

namespace Vordane {

CarShape SportsCarShape() {
    CarShape shape;
    shape.width = 1.9f;
    shape.bodyHeight = 0.46f;
    shape.length = 4.4f;
    shape.cabinHeight = 0.44f;
    shape.cabinLength = 1.8f;
    shape.cabinOffset = -0.15f;
    shape.cabinTaper = 0.8f;
    // Both rakes are well above the sedan's 0.38 and 0.32, on a cabin 0.12 lower.
    shape.windscreenRake = 0.65f;
    shape.rearWindowRake = 0.6f;
    shape.spoiler = true;
    shape.rideHeight = 0.22f;
    shape.wheelbase = 2.6f;
    shape.track = 1.66f;
    shape.wheelRadius = 0.33f;
    shape.wheelWidth = 0.3f;
    shape.noseDrop = 0.16f;
    shape.hatchReach = -0.15f; // the glass ends ahead of the rear wings, over the engine
    shape.deckRise = 0.08f;
    // Switched off explicitly; the sedan and the SUV leave this field at its default.
    shape.bPillar = false;
    shape.grille = true;
    shape.mirrors = true;
    return shape;
}

} // namespace Vordane
