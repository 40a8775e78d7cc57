#pragma once
// The game's scenes, registered by name with their builders.
#include <string_view>
#include <vector>

namespace Platform {
class Runtime;
}

namespace Vordane {

void RegisterScenes(Platform::Runtime& runtime);
// Every scene's name, as RegisterScenes registers them (sorted).
std::vector<std::string_view> SceneNames();
// The scene a launch starts in.
std::string_view FirstSceneName();

} // namespace Vordane
