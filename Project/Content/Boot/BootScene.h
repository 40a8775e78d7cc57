#pragma once
// The boot scene: the game's title over a bar that fills in two seconds, then the garage.
#include <string_view>

namespace Platform {
class Scene;
}

namespace Vordane {

inline constexpr std::string_view BootSceneName = "GameInitializer";

void BuildBootScene(Platform::Scene& scene);

} // namespace Vordane
