#pragma once
// Builds a car from its spec for a use, with the layout every car model shares (the customisation
// windows rely on it):
//   child 0  "Body"    : child 0 paint shell, 1 cabin (the roof panel of the same lofted skin, CarBody.h),
//                        2 windows (glass renderer), 3 neon projector,
//                        then lamps, bumpers and, driving, the "Front"/"Back" colliders and the roof
//                        collider; last the spec's extras ("Paintwork" in the body colour, "Trim"), if any
//   child 1  "Wheels"  : four wheel parents (front left, front right, rear left, rear right), each with
//                        child 0 the hub (always shown), children 1..15 the wheel variants, and the
//                        tyre last (always shown)
//   driving only: child 2 "WheelColliders", child 3 "Sounds"
// Driving, the root carries the rigid body, VehicleController2017 and VehicleAudio2017; the showroom's
// car is the model alone, with no physics, controller or sound to switch off. Either way the root
// carries a CarPartHandles with the parts the builder returns.
#include "Content/Cars/CarMeshes.h"
#include "Content/Cars/CarSpec.h"
#include "Scripts/CarParts.h"

namespace Platform {
class Scene;
} // namespace Platform

namespace Vordane {

enum class CarUse {
    Drive,    // the player's car: body, controller, wheel colliders, sounds
    Showroom, // the garage's turntable: the model only
};

CarParts BuildCar(Platform::Scene& scene, const CarSpec& spec, CarUse use);

} // namespace Vordane
