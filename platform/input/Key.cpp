/*
 * Translates between Key values and their names through one table, which the enum value indexes
 * directly.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace Platform {
namespace {

// Must follow the order of the Key enum: entry 1 is A, entry 27 is Num0. An entry out of place
// mislabels keys.
constexpr std::array<std::string_view, size_t(Key::Count)> Names = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Up", "Down", "Left", "Right",
    "Space", "Escape", "Return", "Tab", "Backspace", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl",
    "Left Alt", "Right Alt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// The casts matter because tolower is undefined for negative char values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1 so that the text "Unknown" gives nullopt and not Key::Unknown.
    for (size_t i = 1; i < Names.size(); ++i)
        if (SameIgnoringCase(Names[i], name)) return Key(i);
    if (SameIgnoringCase(name, "Enter")) return Key::Return;
    return std::nullopt;
}

std::string_view KeyName(Key key) { return size_t(key) < Names.size() ? Names[size_t(key)] : "Unknown"; }

} // namespace Platform
