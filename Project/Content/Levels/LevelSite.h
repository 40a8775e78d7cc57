#pragma once
// Where the career levels lie in the city, and the check that each one fits there: the levels file
// gives positions in the car park's frame (the plaza's centre), and every checkpoint and the spawn must
// be on drivable ground (roads, junctions, the plaza) and clear of buildings and street props.
#include <string>
#include <vector>

#include "Scripts/Data/LevelsData.h"
#include "platform/city/CityLayout.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Vordane {

struct LevelSite {
    Platform::Vector3 origin; // the car park's centre on the road surface

    explicit LevelSite(const Platform::CityLayout& city);
    Platform::Vector3 Position(const LevelPose& pose) const { return origin + Platform::Vector3(pose.x, 0.0f, pose.z); }
    static Platform::Quaternion Rotation(const LevelPose& pose) { return Platform::Quaternion::Euler(0.0f, pose.yaw, 0.0f); }
};

// The problems of one level in this city; empty when it fits.
std::vector<std::string> CheckLevel(const LevelSpec& level, const Platform::CityLayout& city, const LevelSite& site);

// True when the point (x, z) is on a road, a junction or the plaza.
bool OnDrivableGround(const Platform::CityLayout& city, Platform::Vector3 point);

} // namespace Vordane
