#pragma once
// Where free ride puts its stunt pickups and markers, from the layout alone: the stunt ramps' lips and
// landings, the drift pad, points along the plaza's marked loop and along the boulevard. Every point
// is on the ground (the road surface, y = 0) unless said otherwise. Empty lists for a city without a
// boulevard.
#include <vector>

#include "platform/city/CityLayout.h"

namespace Platform {

struct StuntSpots {
    std::vector<Vector3> rampLips;     // the middle of each stunt ramp's top edge (at its height)
    std::vector<Vector3> rampLandings; // where each ramp's jump comes down at its launch speed
    Vector3 driftPadCentre;
    float driftPadRadius = 0.0f;
    std::vector<Vector3> loop;         // along the marked loop, in its driving direction
    std::vector<Vector3> boulevard;    // along the boulevard's centre line, round the whole loop
};

// `spacing` (m, at least 1) between neighbouring points of the loop and of the boulevard.
StuntSpots StuntSpotsOf(const CityLayout& city, float spacing = 25.0f);

// Points `spacing` apart along a closed line, the first at its first point.
std::vector<Vector3> PointsAlongLoop(const std::vector<Vector3>& line, float spacing);

} // namespace Platform
