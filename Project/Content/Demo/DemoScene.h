#pragma once
// A small scene that exercises the runner end to end: a button that counts clicks into the settings
// store, a mover driven by the named axes, and a clock label run by a routine.
#include <string_view>

#include "Saves/SaveKeys.h" // DemoClicksKey, what the button counts into

namespace Platform {
class Scene;
}

namespace Vordane {

inline constexpr std::string_view DemoSceneName = "Demo";

void BuildDemoScene(Platform::Scene& scene);

} // namespace Vordane
