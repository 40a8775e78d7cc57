#include "Content/Cars/SportsCar.h"

namespace Vordane {

CarSpec SportsCarSpec() {
    CarSpec spec;
    spec.name = "Sports Car";
    spec.width = 1.9f;
    spec.bodyHeight = 0.46f;
    spec.length = 4.4f;
    spec.cabinHeight = 0.44f;
    spec.cabinLength = 1.8f;
    spec.cabinOffset = -0.15f;
    spec.cabinTaper = 0.8f;
    spec.windscreenRake = 0.65f;
    spec.rearWindowRake = 0.6f;
    spec.archFlare = 0.07f;
    spec.spoiler = true;
    spec.rideHeight = 0.22f;
    spec.wheelbase = 2.6f;
    spec.track = 1.66f;
    spec.wheelRadius = 0.33f;
    spec.wheelWidth = 0.3f;
    spec.grille = true;
    spec.mirrors = true;
    spec.paint = {0.86f, 0.08f, 0.1f};

    spec.mass = 1400.0f;
    spec.centreOfMass = {0.0f, -0.3f, -0.25f}; // engine behind the seats
    spec.enginePower = 2800.0f;
    // Braking, the controller also drives the rear wheels backwards with half the engine, which on
    // these tyres already stops the car hard: the brakes themselves stay light.
    spec.brakePower = 420.0f;
    spec.maxSpeed = 250.0f;
    spec.maxSteer = 34.0f;
    spec.minSteer = 6.0f;
    spec.spring = 45000.0f;
    spec.damper = 5500.0f;
    spec.suspensionDistance = 0.16f;
    spec.tyreGrip = 1.5f;
    spec.price = 75000;
    return spec;
}

} // namespace Vordane
