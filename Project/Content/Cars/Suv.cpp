#include "Content/Cars/Suv.h"

namespace Vordane {

CarSpec SuvSpec() {
    CarSpec spec;
    spec.name = "SUV";
    spec.width = 1.92f;
    spec.bodyHeight = 0.78f;
    spec.length = 4.6f;
    spec.cabinHeight = 0.68f;
    spec.cabinLength = 2.75f;
    spec.cabinOffset = -0.42f;
    spec.cabinTaper = 0.92f;
    spec.windscreenRake = 0.32f;
    spec.rearWindowRake = 0.04f;
    spec.rideHeight = 0.52f;
    spec.wheelbase = 2.8f;
    spec.track = 1.68f;
    spec.wheelRadius = 0.38f;
    spec.wheelWidth = 0.29f;
    spec.roofRails = true;
    spec.bullBar = true;
    spec.spareWheel = true;
    spec.grille = true;
    spec.mirrors = true;
    spec.paint = {0.2f, 0.4f, 0.27f};
    spec.trimColor = {0.2f, 0.2f, 0.22f};

    spec.mass = 1850.0f;
    spec.centreOfMass = {0.0f, -0.3f, 0.05f};
    spec.enginePower = 2500.0f;
    spec.brakePower = 1150.0f;
    spec.maxSpeed = 165.0f;
    spec.maxSteer = 35.0f;
    spec.minSteer = 8.0f;
    spec.spring = 48000.0f;
    spec.damper = 6200.0f;
    spec.suspensionDistance = 0.26f;
    spec.tyreGrip = 1.15f;
    spec.price = 25000;
    return spec;
}

} // namespace Vordane
