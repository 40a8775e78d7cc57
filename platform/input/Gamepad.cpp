/*
 * Holds a controller's state between the backend that feeds it and the game that reads it.
 * SetButton compares each report with held_ and records changes in down_ and up_, which last until
 * NewFrame clears them, so NewFrame must run before the next frame's input is fed. Axes are stored
 * clamped but raw; the dead zone is applied on reading. Lookups by name go through the tables, and
 * an unknown name reads as not pressed or 0.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Platform {
namespace {

// Indexed by the enum value, so the order must match GamepadButton.
constexpr std::array<std::string_view, size_t(GamepadButton::Count)> ButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<std::string_view, size_t(GamepadAxis::Count)> AxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsTrigger(GamepadAxis a) { return a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger; }

} // namespace

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < ButtonNames.size(); ++i)
        if (SameIgnoringCase(ButtonNames[i], name)) return GamepadButton(i);
    return std::nullopt;
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < AxisNames.size(); ++i)
        if (SameIgnoringCase(AxisNames[i], name)) return GamepadAxis(i);
    return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton b) {
    return size_t(b) < ButtonNames.size() ? ButtonNames[size_t(b)] : std::string_view("unknown");
}

std::string_view GamepadAxisName(GamepadAxis a) {
    return size_t(a) < AxisNames.size() ? AxisNames[size_t(a)] : std::string_view("unknown");
}

bool Gamepad::GetButton(std::string_view name) const {
    const auto b = GamepadButtonFromName(name);
    return b && GetButton(*b);
}

bool Gamepad::GetButtonDown(std::string_view name) const {
    const auto b = GamepadButtonFromName(name);
    return b && GetButtonDown(*b);
}

// Triggers get the dead zone too. A raw 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and -0.575 gives
// -0.5.
float Gamepad::GetAxis(GamepadAxis axis) const {
    if (size_t(axis) >= axes_.size()) return 0.0f;
    const float v = axes_[size_t(axis)];
    if (std::fabs(v) < DeadZone) return 0.0f;
    // Rescaled so the edge of the dead zone is 0 and full travel still reaches 1.
    return std::copysign((std::fabs(v) - DeadZone) / (1.0f - DeadZone), v);
}

float Gamepad::GetAxis(std::string_view name) const {
    const auto a = GamepadAxisFromName(name);
    return a ? GetAxis(*a) : 0.0f;
}

void Gamepad::Connect(std::string deviceName) {
    name_ = std::move(deviceName);
    connected_ = true;
}

void Gamepad::Disconnect() {
    ReleaseAll();
    connected_ = false;
}

void Gamepad::NewFrame() {
    down_.fill(false);
    up_.fill(false);
}

void Gamepad::SetButton(GamepadButton b, bool pressed) {
    if (size_t(b) >= held_.size()) return;
    // Only a change sets an edge, so repeated reports of a held button add none. A press and
    // release within one frame leaves both edges set and held_ false.
    if (pressed && !held_[size_t(b)]) down_[size_t(b)] = true;
    if (!pressed && held_[size_t(b)]) up_[size_t(b)] = true;
    held_[size_t(b)] = pressed;
}

void Gamepad::SetAxis(GamepadAxis axis, float value) {
    if (size_t(axis) >= axes_.size()) return;
    // Must come before the clamp, which would let NaN through.
    if (!std::isfinite(value)) value = 0.0f;
    axes_[size_t(axis)] = IsTrigger(axis) ? std::clamp(value, 0.0f, 1.0f) : std::clamp(value, -1.0f, 1.0f);
}

void Gamepad::ReleaseAll() {
    // Going through SetButton gives each held button its up edge, which clearing held_ directly
    // would lose.
    for (size_t b = 0; b < held_.size(); ++b) SetButton(GamepadButton(b), false);
    axes_.fill(0.0f);
}

} // namespace Platform
