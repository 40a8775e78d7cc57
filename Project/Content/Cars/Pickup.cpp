#include "Content/Cars/Pickup.h"

namespace Vordane {

CarSpec PickupSpec() {
    CarSpec spec;
    spec.name = "Pickup";
    spec.width = 1.9f;
    spec.bodyHeight = 0.72f;
    spec.length = 5.2f;
    spec.cabinHeight = 0.62f;
    spec.cabinLength = 1.85f;
    spec.cabinOffset = 0.33f; // the cab ends just ahead of the bed's bulkhead
    spec.cabinTaper = 0.9f;
    spec.windscreenRake = 0.28f;
    spec.rearWindowRake = 0.04f;
    spec.bedLength = 1.95f;
    spec.bedWallHeight = 0.32f;
    spec.rideHeight = 0.5f;
    spec.wheelbase = 3.2f;
    spec.track = 1.66f;
    spec.wheelRadius = 0.39f;
    spec.wheelWidth = 0.3f;
    spec.grille = true;
    spec.mirrors = true;
    spec.paint = {0.78f, 0.62f, 0.38f};

    spec.mass = 1950.0f;
    spec.centreOfMass = {0.0f, -0.3f, 0.05f}; // a little nose-heavy with the bed empty
    spec.enginePower = 2500.0f;
    spec.brakePower = 1300.0f;
    spec.maxSpeed = 150.0f;
    spec.maxSteer = 34.0f;
    spec.minSteer = 8.0f;
    spec.spring = 50000.0f;
    spec.damper = 6500.0f;
    spec.suspensionDistance = 0.26f;
    spec.tyreGrip = 1.15f;
    spec.price = 15000;
    return spec;
}

} // namespace Vordane
