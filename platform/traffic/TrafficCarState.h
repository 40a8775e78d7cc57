#pragma once
// What the traffic system keeps for each of its cars between steps. Positions are along the car's
// planned route: `route[0]` is the lane its centre is on, the rest are the lanes it will take next.
#include <array>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {

class BoxCollider;
class RigidBody;

struct TrafficCarState {
    static constexpr int RouteCapacity = 6;
    static constexpr int ProbeSlots = 3; // forward rays: centre, left, right, one per step in turn
    static constexpr int FarProbeSteps = 4; // steps per ray for cars far from the focus

    Ref<GameObject> object;
    Ref<RigidBody> body;
    Ref<BoxCollider> box;   // the box the system gave it (none for a template with its own colliders)
    Ref<GameObject> model;  // shown between steps at the interpolated pose; may be null
    std::array<Ref<GameObject>, 4> wheels;
    int wheelCount = 0;

    float halfLength = 2.2f, halfWidth = 0.9f, height = 1.5f; // m
    float axleHalf = 1.3f;     // m, half the span over which the heading is taken
    float wheelRadius = 0.32f; // m
    float cruiseFactor = 1.0f; // of the lane's speed limit

    std::array<int, RouteCapacity> route{};
    int routeSize = 0;
    float distance = 0.0f;   // m, the centre along route[0]
    float speed = 0.0f;      // m/s
    int prevLane = -1;       // the lane the rear is still on, -1 once clear of it
    int clearedLane = -1;    // the lane whose stop line this car may cross (holding its way through)
    int nextInLane = -1;     // the next car whose centre is on the same lane (intrusive list)
    float waitSeconds = 0.0f; // standing at a stop line while it could not go
    bool creeping = false;   // going through after a long wait; slow until past the junction
    bool held = false;       // stopped by script
    bool gone = false;       // its object was destroyed by someone else; no longer driven
    bool active = true;      // on the road; a spare slot (retired, not yet placed again) is not
    unsigned serial = 0;     // counts the cars this slot has held (each spawn or replacement)

    // Being in the way and being hit.
    bool blocked = false;     // held back by a body on its path at the last step
    bool jammed = false;      // standing, blocked or behind a car that is
    int leader = -1;          // the car it followed at the last step
    float stillSeconds = 0.0f; // standing (not held) since
    bool loose = false;       // knocked loose: a dynamic body, not driven
    float looseSeconds = 0.0f, restSeconds = 0.0f;
    float impulse = 0.0f;     // N·s of contact lately (leaks away over about half a second)
    // Going round a standing body: the lateral offset from its lane (m, negative to the left), where
    // it is heading while `passing`, where on `passLane` the body begins and where the car's centre
    // is clear of it.
    bool passing = false;
    float passOffset = 0.0f, passTarget = 0.0f, passRate = 0.0f; // m, m, m/s
    float passFrom = 0.0f, passEnd = 0.0f;                       // m along passLane
    float passRetry = 0.0f;                                      // s before it looks for a way round again
    int passLane = -1;
    // Rejoining a lane: the pose it came to rest at, relative to the lane's, fading out over `blend`.
    float blend = 0.0f;
    Vector3 blendOffset;
    Quaternion blendTurn;

    std::array<float, ProbeSlots> probe{}; // m, free distance last seen ahead of the front bumper
    int probeSlot = 0;
    int probeWait = 0;       // steps before the next ray, far from the focus
    float wheelDegrees = 0.0f;

    Vector3 position, previousPosition;
    Quaternion rotation, previousRotation;
};

} // namespace Platform
