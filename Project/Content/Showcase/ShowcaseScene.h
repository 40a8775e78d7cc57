#pragma once
// A scene that shows what the renderer can do: a car on a slowly turning turntable in a sunny plaza
// with fog, a neon glow, exhaust puffs, confetti and a stand-in for the garage HUD.
#include <string_view>

namespace Platform {
class Scene;
}

namespace Vordane {

inline constexpr std::string_view ShowcaseSceneName = "Showcase";

void BuildShowcaseScene(Platform::Scene& scene);

} // namespace Vordane
