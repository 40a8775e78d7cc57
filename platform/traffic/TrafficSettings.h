#pragma once
// Designer values of the traffic system. Speeds in m/s, accelerations in m/s², distances in metres,
// durations in seconds. Read when cars are spawned and on every step, so changes apply at once
// (the seed and looks only at the next spawn). The focus, knock and jam values are checked at Start:
// one out of its range is logged and clamped into it.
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
    // With a focus, cars farther from it than this cast their ray one step in four: what a ray finds
    // (wrecks, props, whatever the player has moved) is where the player is.
    float probeRadius = 90.0f;       // m

    // No car spawns within keepClearRadius of this point (the player's spawn).
    std::optional<Vector3> keepClearPoint;
    float keepClearRadius = 20.0f;

    // --- life round the focus (TrafficSystem::SetFocus: the player's car) ------------------------
    // With a focus, cars live within focusRadius of it, focusDensity of them per km of lane there,
    // never more than carsAmount in all: the street the focus is on stays busy while the cost stays
    // flat. Cars appear and vanish only out of sight: behind every camera (or the focus, with no
    // camera), or farther than sightDistance, and never nearer than spawnMinDistance.
    float focusRadius = 180.0f;    // m, 60..1000
    float focusDensity = 30.0f;    // cars per km of lane, 0..150
    float spawnMinDistance = 40.0f; // m from the focus and the cameras, 0..focusRadius
    float sightDistance = 130.0f;  // m, 10..2000
    float sightHalfAngle = 60.0f;  // degrees either side of the focus's forward when there is no camera
    int spawnsPerStep = 3;         // cars placed (and as many retired) per fixed step at most, 1..50

    // --- being hit -------------------------------------------------------------------------------
    // A car is knocked loose, a dynamic body of its own mass left to physics, when the focus or a
    // loose car closes on it faster than knockSpeed (switched just before they touch, so the hit is
    // shared by mass), or when what touches it passes knockImpulse within about half a second (a
    // shove, or a body the system does not watch). At rest for recoverSeconds, it rejoins the nearest
    // lane within rejoinDistance that runs within rejoinAngle of its heading, or is replaced out of
    // sight.
    float knockSpeed = 1.5f;       // m/s
    float knockImpulse = 1500.0f;  // N·s
    float recoverSeconds = 2.0f;   // s
    float rejoinDistance = 2.5f;   // m
    float rejoinAngle = 35.0f;     // degrees

    // --- jams ------------------------------------------------------------------------------------
    // A car standing this long behind a body in its way (a parked player, a wreck) that it could
    // not go round, or behind cars that are, is replaced out of sight; after stuckSeconds standing for any reason (a deadlock)
    // too. Cars waiting at a stop line take another way through the junction when a body blocks
    // theirs. Held cars are left alone.
    float blockedSeconds = 12.0f;  // s
    float stuckSeconds = 45.0f;    // s
    // A car standing passAfterSeconds behind a body that does not move goes round it on the left (into
    // the other lane, by at most maxPassOffset from its own) when the way is clear of oncoming cars.
    float passAfterSeconds = 3.0f; // s, 0..600
    float maxPassOffset = 4.5f;    // m, 0 (never) ..10
    // Dynamic bodies lighter than this do not stop cars (fallen bins, debris): they are pushed aside.
    float probeMinMass = 300.0f;   // kg

    // Car models; empty means the built-in low-poly cars. A template's root gets a kinematic body
    // (its own if it has one) and, without any collider in its tree, a box of templateSize
    // (width, height, length) standing on the road. Children named "Wheel..." spin about X.
    std::vector<Template> carTemplates;
    Vector3 templateSize{1.8f, 1.5f, 4.4f};
};

} // namespace Platform
