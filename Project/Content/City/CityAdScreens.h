#pragma once
// The city's ad timers and what they show: in free ride the fuel gauge of the ad break with its
// warnings, online the small count-down before each advertisement. The career's levels have none.
namespace Platform {
class Scene;
}

namespace Vordane {

struct CityModeGroups;

void BuildCityAds(Platform::Scene& scene, const CityModeGroups& groups);

} // namespace Vordane
