/*
 * Finds the lane point closest to the player's car and moves the car's rigid body there. The
 * search reads only the network and the given point; Recover supplies the body's position, applies
 * the resulting pose, then raises Placed on PlayerCar.
 */
#include "Scripts/Game/CarRecover.h"

#include <cmath>

#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/RoadNetwork.h"

namespace Vordane {

using namespace Platform;

LanePose NearestLanePose(const RoadNetwork& network, const Vector3& near) {
    LanePose best;
    float bestDistance = Math::Infinity;
    for (const Lane& lane : network.lanes) {
        if (lane.connector) continue;
        for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
            const Vector3 a = lane.points[i];
            const Vector3 b = lane.points[i + 1];
            // The segment is flattened, so height has no say in which lane wins.
            const Vector3 ab(b.x - a.x, 0.0f, b.z - a.z);
            const float length2 = ab.SqrMagnitude();
            // Points that coincide on the ground plane give no direction and would make the
            // division below divide by zero.
            if (length2 < 1e-6f) continue;
            const float t = Math::Clamp01(((near.x - a.x) * ab.x + (near.z - a.z) * ab.z) / length2);
            // Uses the full b - a, so a sloping lane yields the road height at t.
            const Vector3 p = a + (b - a) * t;
            const float dx = near.x - p.x, dz = near.z - p.z;
            const float distance = dx * dx + dz * dz;
            // On a tie the earlier lane or segment stays.
            if (distance >= bestDistance) continue;
            bestDistance = distance;
            best.position = p;
            // Yaw is measured from +z: a segment running towards +x gives atan2(1, 0), or 90
            // degrees.
            best.rotation = Quaternion::Euler(0.0f, std::atan2(ab.x, ab.z) * Math::Rad2Deg, 0.0f);
            best.found = true;
        }
    }
    return best;
}

bool CarRecover::Recover() {
    VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get();
    RigidBody* body = car ? car->GetComponent<RigidBody>() : nullptr;
    if (!body) return false;
    // A null network ends in the same warning as one without usable lanes.
    const LanePose pose = lanes ? NearestLanePose(*lanes, body->Position()) : LanePose{};
    if (!pose.found) {
        Log::Warning("CarRecover: no lane to put the car on");
        return false;
    }
    // Both velocities are cleared, or the car would carry its old motion into the new pose.
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    body->SetPositionAndRotation(pose.position + Vector3(0.0f, lift, 0.0f), pose.rotation);
    PlayerCar::Of(GetRuntime()).Placed.Raise();
    return true;
}

} // namespace Vordane
