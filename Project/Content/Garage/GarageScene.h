#pragma once
// The garage: a lit showroom with the chosen car on a turntable, the wallet, and the play area whose
// buttons take the car to the city in each mode.
#include <string_view>

namespace Platform {
class Scene;
}

namespace Vordane {

inline constexpr std::string_view GarageSceneName = "Garage";

void BuildGarageScene(Platform::Scene& scene);

} // namespace Vordane
