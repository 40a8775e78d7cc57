#pragma once
// A ready-made network: a grid of + junctions joined by two-way streets, one lane each way, driving
// on the right. Every junction has signal group 0 for traffic along X and 1 along Z, and connectors
// for going straight and turning (U-turns only where nothing else is possible). For tests,
// benchmarks, demo scenes and as a stand-in while no city generator is at hand.
#include "platform/math/Vector3.h"
#include "platform/traffic/RoadNetwork.h"

namespace Platform {

struct GridNetworkSpec {
    int columns = 3;              // junctions along X, >= 2
    int rows = 3;                 // junctions along Z, >= 2
    float blockSize = 80.0f;      // m between neighbouring junction centres
    float junctionRadius = 10.0f; // m from a junction's centre to its stop lines
    float laneOffset = 1.75f;     // m from a street's centre line to each lane's
    float speedLimit = 11.0f;     // m/s
    Vector3 origin;               // the grid's centre, at road height
};

RoadNetwork BuildGridNetwork(const GridNetworkSpec& spec);

} // namespace Platform
