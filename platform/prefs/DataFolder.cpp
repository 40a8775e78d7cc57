#include "platform/prefs/DataFolder.h"

#include <cstdlib>

namespace Platform {

std::filesystem::path DefaultDataFolder() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "vordane";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "vordane";
    }
    return std::filesystem::path(".") / "vordane-data";
}

} // namespace Platform
