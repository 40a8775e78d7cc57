#pragma once
// Traffic lanes for a street grid: one lane each way on every segment (traffic on the right), and
// connectors through each junction for going straight on and turning left or right. Every junction
// of a grid has at least two arms, so every lane has a way on.
#include "platform/city/CityLayout.h"

namespace Platform::CityDetail {

// Needs the layout's settings, junctions and segments; fills nothing else.
RoadNetwork BuildStreetLanes(const CityLayout& layout);

// The horizontal direction 90 degrees clockwise from `d` seen from above (the driver's right).
constexpr Vector3 RightOf(Vector3 d) { return {d.z, 0.0f, -d.x}; }

} // namespace Platform::CityDetail
