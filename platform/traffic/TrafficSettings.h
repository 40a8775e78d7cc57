#pragma once
// Designer values of the traffic system. Speeds in m/s, accelerations in m/s², distances in metres,
// durations in seconds. Read when cars are spawned and on every step, so changes apply at once
// (the number of cars, seed and looks only at the next spawn).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

struct TrafficSettings {
    int carsAmount = 30;
    uint64_t seed = 1;             // same seed, same network: same cars, looks and routes

    // Each car cruises at its lane's limit times cruiseFactor, spread by ±cruiseSpread per car.
    float cruiseFactor = 0.85f;
    float cruiseSpread = 0.1f;
    float acceleration = 2.0f;      // m/s²
    float braking = 4.0f;           // m/s², planned stops
    float emergencyBraking = 9.0f;  // m/s², the most a car ever sheds in a step
    float maxLateralAcceleration = 2.5f; // m/s², slows cars down for bends
    float safeGap = 2.0f;           // m, bumper to bumper when stopped behind something
    float timeHeadway = 1.2f;       // s, extra gap per m/s of speed behind a car
    float stopLineGap = 0.5f;       // m, front bumper short of a stop line or dead end

    // Junction phases: each signal group in turn gets greenSeconds, then all-red for clearanceSeconds.
    float greenSeconds = 7.0f;
    float clearanceSeconds = 1.5f;
    // A car waiting this long at a green light for a junction that never clears goes through slowly
    // if nothing is physically in its way (ends stand-offs with stuck or pushed cars).
    float creepAfterSeconds = 8.0f;
    float creepSpeed = 3.0f;

    float lookAheadDistance = 40.0f; // m, how far cars look for cars, stop lines and bodies ahead
    float probeHeight = 0.5f;        // m above the road, the height of the forward ray
    // Traffic cars are put on carLayer; the forward ray looks at probeLayerMask minus that layer
    // (other traffic cars are handled through the lanes).
    int carLayer = 8;
    uint32_t probeLayerMask = AllLayers;

    // No car spawns within keepClearRadius of this point (the player's spawn).
    std::optional<Vector3> keepClearPoint;
    float keepClearRadius = 20.0f;

    // Car models; empty means the built-in low-poly cars. A template's root gets a kinematic body
    // (its own if it has one) and, without any collider in its tree, a box of templateSize
    // (width, height, length) standing on the road. Children named "Wheel..." spin about X.
    std::vector<Template> carTemplates;
    Vector3 templateSize{1.8f, 1.5f, 4.4f};
};

} // namespace Platform
