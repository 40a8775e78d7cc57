#pragma once
// The lanes traffic drives on, as plain data: whoever lays out roads (the city generator, a test)
// fills it, and the traffic system only reads it. World space, metres, left-handed (Y up).
//
// A lane is a polyline in its driving direction at road-surface height. Lanes that end at a junction
// list the connector lanes a car may take through it; a connector ends where an ordinary lane of
// the next street begins and lists that lane as its only successor. Cars wait at the end of an
// incoming lane until the junction lets their signal group through.
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"

namespace Platform {

struct Lane {
    std::vector<Vector3> points;  // at least two, in driving order
    float speedLimit = 11.0f;     // m/s (about 40 km/h)
    std::vector<int> next;        // lanes a car may continue on from the last point (indices)
    int junction = -1;            // junction at the end of this lane where cars wait; -1: none
    int signalGroup = 0;          // which green phase of that junction lets this lane go
    bool connector = false;       // a path through a junction (never stopped on)
};

struct Junction {
    Vector3 centre;
    float radius = 8.0f;          // m; the box cars must find clear before entering
    int signalGroups = 2;         // phases cycled through (for a grid: along X, along Z)
};

struct RoadNetwork {
    std::vector<Lane> lanes;
    std::vector<Junction> junctions;

    bool Empty() const { return lanes.empty(); }
};

} // namespace Platform
