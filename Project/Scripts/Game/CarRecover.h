#pragma once
// Gets the player's car out of anything (a wall, a kerb, its roof): puts it on the nearest lane of
// the city's road network, facing along the lane, at rest. A key, a pad button and an on-screen
// button call Recover().
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {
struct RoadNetwork;
}

namespace Vordane {

struct LanePose {
    Platform::Vector3 position;   // on the lane's centre line, at road height
    Platform::Quaternion rotation; // facing the lane's driving direction
    bool found = false;
};

// The nearest point on an ordinary lane (never a junction connector) to `near`, measured on the
// ground plane so a car on a roof or in the air finds the street below it.
LanePose NearestLanePose(const Platform::RoadNetwork& lanes, const Platform::Vector3& near);

class CarRecover : public Platform::Component {
public:
    std::shared_ptr<const Platform::RoadNetwork> lanes;
    float lift = 0.55f; // m above the road for the car's origin, as at its spawn point

    // False when there is no car or no lane to put it on.
    bool Recover();
};

} // namespace Vordane
