#pragma once
// A proving ground for the car: flat ground, a ramp, a 12 % slope and a wall, with the hatchback at
// the spawn point facing +Z.
#include <string_view>

namespace Platform {
class Scene;
}

namespace Vordane {

inline constexpr std::string_view TestTrackSceneName = "TestTrack";

void BuildTestTrackScene(Platform::Scene& scene);

} // namespace Vordane
