#pragma once
#include <filesystem>

namespace Platform {

// Where the player's data lives unless the app is told otherwise: $XDG_DATA_HOME/vordane when that is
// set to an absolute path, else $HOME/.local/share/vordane, else ./vordane-data. Not created here.
std::filesystem::path DefaultDataFolder();

} // namespace Platform
