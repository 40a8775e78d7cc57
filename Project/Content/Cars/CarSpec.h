#pragma once
// What distinguishes one car of the roster: its proportions, look and tuning. The model builder turns
// a spec into a drivable car with the layout every car model shares.
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Vordane {

struct CarSpec {
    std::string name = "Hatchback";
    // Body, metres: the lower body's width, height and length; the cabin sits on top of it.
    float width = 1.74f;
    float bodyHeight = 0.56f;
    float length = 3.95f;
    float cabinHeight = 0.58f;
    float cabinLength = 2.1f;
    float cabinOffset = -0.25f;   // cabin centre behind the body centre (m)
    float cabinTaper = 0.86f;     // roof width as a fraction of the body width
    float rideHeight = 0.36f;     // ground to the underside of the body at rest (m)
    float wheelbase = 2.5f;
    float track = 1.64f;
    float wheelRadius = 0.31f;
    float wheelWidth = 0.26f;
    // Silhouette extras; every default leaves the plain two-box hatchback shape.
    float windscreenRake = 0.0f;  // how far the glass top's front edge sits behind its base (m)
    float rearWindowRake = 0.0f;  // the same at the back; both 0 give an upright glasshouse
    float bedLength = 0.0f;       // open load bed at the rear of the body (m); 0: none
    float bedWallHeight = 0.32f;  // the bed's side walls and tailgate above the body top (m)
    float archFlare = 0.0f;       // wheel-arch flares standing out of the body sides (m); 0: none
    bool spoiler = false;         // rear wing on two struts
    bool roofRails = false;       // rails along the roof edges with two cross bars
    bool bullBar = false;         // tube frame ahead of the front bumper
    bool spareWheel = false;      // spare wheel on the tailgate
    bool grille = false;          // dark grille on the nose
    bool mirrors = false;         // door mirrors at the windscreen's base
    Platform::Color trimColor{0.12f, 0.12f, 0.14f}; // bumpers, grille, rails and other unpainted parts
    Platform::Color paint{0.95f, 0.33f, 0.18f};
    Platform::Color glass{0.25f, 0.35f, 0.45f, 0.55f};
    Platform::Color neon{0.2f, 0.9f, 1.0f};
    bool neonOn = false;

    // Physics and drive.
    float mass = 1280.0f;                          // kg
    Platform::Vector3 centreOfMass{0.0f, -0.3f, -0.1f}; // local, m
    float enginePower = 1400.0f;
    float brakePower = 650.0f;                     // front wheels get it all, the rear half: kept below locking
    float maxSpeed = 150.0f;                       // km/h: above it the drag triples (the top speed)
    float maxSteer = 38.0f;
    float minSteer = 8.0f;
    // Torque multiplier per gear, kept near what the rear tyres can put down (spinning them loses grip).
    std::vector<float> gearsPower{0.6f, 0.6f, 0.59f, 0.58f, 0.57f, 0.56f, 0.55f, 0.54f, 0.53f, 0.52f};
    float spring = 35000.0f;
    float damper = 4500.0f;
    float suspensionDistance = 0.22f;
    float tyreGrip = 1.0f;  // friction stiffness of all four tyres, forwards and sideways (1: road tyres)
    int price = 0; // dollars
};

} // namespace Vordane
