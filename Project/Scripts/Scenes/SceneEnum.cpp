/*
 * Converts scene values to names and back through one array.
 */
#include "Scripts/Scenes/SceneEnum.h"

namespace Vordane::Scenes {
namespace {

// Indexed by the enum's number, so the order must match SceneEnum.
constexpr std::string_view Names[] = {"Levels", "City", "Online", "FreeMode", "GameInitializer", "Garage"};

} // namespace

std::string_view SceneName(SceneEnum value) {
    const auto i = size_t(value);
    // A value outside the array gives an empty view.
    return i < std::size(Names) ? Names[i] : std::string_view{};
}

std::optional<SceneEnum> ParseSceneEnum(std::string_view name) {
    for (size_t i = 0; i < std::size(Names); ++i)
        if (Names[i] == name) return SceneEnum(i);
    return std::nullopt;
}

} // namespace Vordane::Scenes
