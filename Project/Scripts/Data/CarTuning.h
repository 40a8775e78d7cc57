#pragma once
// How one car of the roster drives and looks painted: read from the roster file (Data/cars.json),
// the one place the handling is set. The defaults only stand in for a value the file lacks or gets
// wrong (the roster reader says so in the log); every shipped car gives all of them.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Vordane {

struct CarTuning {
    Platform::Color paint{0.95f, 0.33f, 0.18f};
    float mass = 1280.0f; // kg
    // Local, m; z forward: a mid-engined car's sits behind the middle, an empty pickup's ahead of it.
    Platform::Vector3 centreOfMass{0.0f, -0.3f, -0.1f};
    float enginePower = 1400.0f; // N·m on each rear wheel at full throttle, before the gear's multiplier
    // N·m per wheel. Braking, the front wheels get it all and the rear half, kept below locking; the
    // controller also drives the rear wheels backwards with half the engine, so quick cars brake light.
    float brakePower = 650.0f;
    float maxSpeed = 150.0f; // km/h: above it the drag triples (the top speed)
    float maxSteer = 38.0f;  // degrees at standstill
    float minSteer = 8.0f;   // degrees at and above maxSpeed
    // Torque multiplier per gear, kept near what the rear tyres can put down (spinning them loses grip).
    std::vector<float> gearsPower{0.6f, 0.6f, 0.59f, 0.58f, 0.57f, 0.56f, 0.55f, 0.54f, 0.53f, 0.52f};
    float spring = 35000.0f;          // N/m per wheel
    float damper = 4500.0f;           // N·s/m per wheel
    float suspensionDistance = 0.22f; // m of wheel travel
    float tyreGrip = 1.0f; // friction stiffness of all four tyres, forwards and sideways (1: road tyres)
};

} // namespace Vordane
