#pragma once
// State of one game controller as the game reads it during a frame. Buttons and axes are named as
// SDL's game-controller mapping names them ("a", "start", "leftshoulder", "dpup"; "leftx",
// "lefttrigger"), so any pad SDL knows reads the same. A backend feeds it between frames.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

enum class GamepadButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Case-insensitive; nullopt for a name we do not know.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::string_view GamepadAxisName(GamepadAxis axis);

class Gamepad {
public:
    // Stick values inside this radius read as 0 (pads rarely rest at exactly 0).
    static constexpr float DeadZone = 0.15f;

    bool IsConnected() const { return connected_; }
    const std::string& DeviceName() const { return name_; }

    bool GetButton(GamepadButton b) const { return held_[size_t(b)]; }
    bool GetButtonDown(GamepadButton b) const { return down_[size_t(b)]; }
    bool GetButtonUp(GamepadButton b) const { return up_[size_t(b)]; }
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    // Sticks -1..1 (y up is positive), triggers 0..1; the dead zone is applied.
    float GetAxis(GamepadAxis axis) const;
    float GetAxis(std::string_view name) const;

    // --- feeding ----------------------------------------------------------------------------
    void Connect(std::string deviceName);
    // Releases everything; edges show in the current frame.
    void Disconnect();
    void NewFrame();
    void SetButton(GamepadButton b, bool pressed);
    // Values outside the axis range are clamped; non-finite values read as 0.
    void SetAxis(GamepadAxis axis, float value);
    void ReleaseAll();

private:
    std::array<bool, size_t(GamepadButton::Count)> held_{}, down_{}, up_{};
    std::array<float, size_t(GamepadAxis::Count)> axes_{};
    std::string name_;
    bool connected_ = false;
};

} // namespace Platform
