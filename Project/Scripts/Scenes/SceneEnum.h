#pragma once
// The scenes that are ever loaded and the city's modes. A value's name is both the scene name and the
// mode text saved under "CurrentScene".
#include <optional>
#include <string_view>

namespace Vordane::Scenes {

enum class SceneEnum { Levels = 0, City = 1, Online = 2, FreeMode = 3, GameInitializer = 4, Garage = 5 };

std::string_view SceneName(SceneEnum value);
// Exact case; nullopt for anything that is not one of the names (an empty text included).
std::optional<SceneEnum> ParseSceneEnum(std::string_view name);

} // namespace Vordane::Scenes
