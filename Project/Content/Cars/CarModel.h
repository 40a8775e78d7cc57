#pragma once
// Builds a drivable car from its spec, with the layout every car model shares:
//   child 0  "Body"    : child 0 paint shell, 1 cabin, 2 windows (glass renderer), 3 neon projector,
//                        then lights, bumpers, the "Front"/"Back" colliders, the roof collider and
//                        last the spec's extras ("Paintwork" in the body colour, "Trim"), if any
//   child 1  "Wheels"  : four wheel parents (front left, front right, rear left, rear right), each with
//                        child 0 the hub (always shown), children 1..15 the wheel variants, and the
//                        tyre last (always shown)
//   child 2  "WheelColliders", child 3 "Sounds"
// The root carries the rigid body, VehicleController2017 and VehicleAudio2017.
#include "Content/Cars/CarSpec.h"

namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane {

inline constexpr int WheelVariantCount = 15;

Platform::GameObject& BuildCarModel(Platform::Scene& scene, const CarSpec& spec);

} // namespace Vordane
