#include "Content/Cars/Coupe.h"

namespace Vordane {

CarSpec CoupeSpec() {
    CarSpec spec;
    spec.name = "Coupe";
    spec.width = 1.78f;
    spec.bodyHeight = 0.5f;
    spec.length = 4.3f;
    spec.cabinHeight = 0.5f;
    spec.cabinLength = 2.05f;
    spec.cabinOffset = -0.22f;
    spec.cabinTaper = 0.84f;
    // A roof much shorter than the glass's base: a raked screen and a fastback.
    spec.windscreenRake = 0.6f;
    spec.rearWindowRake = 0.75f;
    spec.rideHeight = 0.3f;
    spec.wheelbase = 2.6f;
    spec.track = 1.58f;
    spec.wheelRadius = 0.32f;
    spec.wheelWidth = 0.25f;
    spec.grille = true;
    spec.mirrors = true;
    spec.paint = {0.98f, 0.76f, 0.12f};

    spec.mass = 1350.0f;
    spec.centreOfMass = {0.0f, -0.3f, -0.15f};
    spec.enginePower = 2100.0f;
    spec.brakePower = 540.0f; // light: half the engine also turns the rear wheels back when braking
    spec.maxSpeed = 210.0f;
    spec.maxSteer = 36.0f;
    spec.minSteer = 7.0f;
    spec.spring = 40000.0f;
    spec.damper = 5000.0f;
    spec.suspensionDistance = 0.2f;
    spec.tyreGrip = 1.25f;
    spec.price = 40000;
    return spec;
}

} // namespace Vordane
