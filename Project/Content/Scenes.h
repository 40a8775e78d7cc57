#pragma once
// The game's scenes, registered by name with their builders.
#include <string_view>

namespace Platform {
class Runtime;
}

namespace Vordane {

void RegisterScenes(Platform::Runtime& runtime);
// The scene a launch starts in.
std::string_view FirstSceneName();

} // namespace Vordane
