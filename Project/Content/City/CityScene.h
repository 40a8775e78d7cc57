#pragma once
// The city: the generated streets with their traffic, the player's car from the roster at a spawn
// point, the driving input with its three cameras, the driving screen and the sounds.
#include <string_view>

namespace Platform {
class Scene;
}

namespace Vordane {

inline constexpr std::string_view CitySceneName = "City";

void BuildCityScene(Platform::Scene& scene);

} // namespace Vordane
