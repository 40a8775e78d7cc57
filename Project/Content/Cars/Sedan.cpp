#include "Content/Cars/Sedan.h"

namespace Vordane {

CarSpec SedanSpec() {
    CarSpec spec;
    spec.name = "Sedan";
    spec.width = 1.8f;
    spec.bodyHeight = 0.56f;
    spec.length = 4.65f;
    spec.cabinHeight = 0.56f;
    spec.cabinLength = 2.4f;
    spec.cabinOffset = -0.15f; // a bonnet and a boot of about the same length
    spec.cabinTaper = 0.86f;
    spec.windscreenRake = 0.38f;
    spec.rearWindowRake = 0.32f;
    spec.rideHeight = 0.34f;
    spec.wheelbase = 2.75f;
    spec.track = 1.58f;
    spec.wheelRadius = 0.32f;
    spec.wheelWidth = 0.24f;
    spec.grille = true;
    spec.mirrors = true;
    spec.paint = {0.16f, 0.32f, 0.66f};

    spec.mass = 1420.0f;
    spec.centreOfMass = {0.0f, -0.3f, 0.0f};
    spec.enginePower = 1850.0f;
    spec.brakePower = 620.0f; // front wheels well below their locking torque
    spec.maxSpeed = 175.0f;
    spec.maxSteer = 36.0f;
    spec.minSteer = 7.0f;
    spec.spring = 38000.0f;
    spec.damper = 4800.0f;
    spec.tyreGrip = 1.15f;
    spec.price = 8000;
    return spec;
}

} // namespace Vordane
