/*
 * Gathers the places for stunts from a finished city layout. Ramp and drift pad values are copied
 * as they are, while the plaza loop and the boulevard are resampled into evenly spaced points by
 * PointsAlongLoop.
 */
#include "platform/city/StuntSpots.h"

#include <algorithm>

namespace Platform {

std::vector<Vector3> PointsAlongLoop(const std::vector<Vector3>& line, float spacing) {
    std::vector<Vector3> points;
    if (line.size() < 2) return points;
    spacing = std::max(1.0f, spacing);
    // Both run along the whole line, so spacing carries over corners: with 30 m sides and spacing
    // 25, the second point lies 20 m into side two.
    float next = 0.0f, along = 0.0f; // distance of the next point, of the piece's start
    for (size_t i = 0; i < line.size(); ++i) {
        const Vector3 a = line[i], b = line[(i + 1) % line.size()];
        const float length = Vector3::Distance(a, b);
        // A piece of zero length never enters this loop, so nothing is divided by zero.
        for (; next < along + length; next += spacing) points.push_back(a + (b - a) * ((next - along) / length));
        along += length;
    }
    // The last point would crowd the first once round.
    if (points.size() > 1 && along - (next - spacing) < spacing * 0.5f) points.pop_back();
    return points;
}

StuntSpots StuntSpotsOf(const CityLayout& city, float spacing) {
    StuntSpots spots;
    const StuntPlaza& plaza = city.stuntPlaza;
    for (const StuntRamp& r : plaza.ramps) {
        spots.rampLips.push_back(r.top);
        spots.rampLandings.push_back(r.landing);
    }
    spots.driftPadCentre = plaza.driftPadCentre;
    spots.driftPadRadius = plaza.driftPadRadius;
    spots.loop = PointsAlongLoop(plaza.loop, spacing);
    spots.boulevard = PointsAlongLoop(city.boulevard.centreLine, spacing);
    return spots;
}

} // namespace Platform
