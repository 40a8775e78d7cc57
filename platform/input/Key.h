#pragma once
// Keyboard keys, named as SDL names them ("Up", "Space", "C", "Escape", "Left Shift").
#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

enum class Key : uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right,
    Space, Escape, Return, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Case-insensitive; nullopt for a name we do not know.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

} // namespace Platform
