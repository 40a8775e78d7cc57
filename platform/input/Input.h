#pragma once
// Input state as the game reads it during a frame: keys, named axes, pointer, touches, and the virtual
// axes and buttons that on-screen controls feed. Backends (SDL events, a headless script) feed it
// between frames: call NewFrame() first, then the events, then run the frame, whose Input phase
// calls Update(dt) to move the smoothed axes.
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

namespace Platform {

class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // pixels, origin bottom-left
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    // The left mouse button standing in for a finger (for what reads touches only). The UI routes
    // the mouse as its own pointer, so it skips these: one click must not press twice.
    bool fromMouse = false;
};

class Input {
public:
    // Smoothing of keyboard axes, in units per second (0 → 1 takes 1/3 s).
    static constexpr float Sensitivity = 3.0f;
    static constexpr float Gravity = 3.0f;
    // Touches held at once, as phones report at most; a touch ended this frame keeps its place until
    // the next NewFrame. Further touches are dropped (one warning): what reads touches stays bounded.
    static constexpr int MaxTouches = 10;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The runtime's input service with its smoothing hook, first in every frame's Input phase (so the
    // UI's pointer routing and everything after read this frame's axes). Destroying it removes both.
    static std::unique_ptr<Input> Install(Runtime& runtime);

    // --- queries ----------------------------------------------------------------------------
    // "Horizontal" (Left/A −1, Right/D +1), "Vertical" (Down/S −1, Up/W +1), "Mouse X", "Mouse Y".
    // An axis set by SetAxis (a script or a gamepad) replaces the keyboard value. Unknown → 0.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetKey(Key key) const { return held_[size_t(key)]; }
    bool GetKeyDown(Key key) const { return down_[size_t(key)]; }
    bool GetKeyUp(Key key) const { return up_[size_t(key)]; }
    bool AnyKey() const { return held_.any(); }

    bool GetMouseButton(int button) const { return ValidButton(button) && mouseHeld_[button]; }
    bool GetMouseButtonDown(int button) const { return ValidButton(button) && mouseDown_[button]; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && mouseUp_[button]; }
    Vector2 MousePosition() const { return mousePosition_; }

    int TouchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[size_t(index)]; }

    // The first game controller (disconnected when there is none). A backend may also hold the named
    // axes with it through SetAxis while a stick or trigger is off centre.
    const Gamepad& GetGamepad() const { return gamepad_; }
    Gamepad& GetGamepad() { return gamepad_; }

    // Virtual axes and buttons of on-screen controls (independent of the named keyboard axes).
    float GetVirtualAxis(std::string_view name) const;
    void SetVirtualAxis(std::string_view name, float value);
    bool GetVirtualButton(std::string_view name) const;
    bool GetVirtualButtonDown(std::string_view name) const;
    void SetVirtualButton(std::string_view name, bool pressed);

    // --- feeding ----------------------------------------------------------------------------
    void NewFrame();
    void Update(float unscaledDeltaTime);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Holds the axis at a value until changed; ClearAxis gives it back to the keyboard.
    void SetAxis(std::string_view name, float value);
    void ClearAxis(std::string_view name);
    void MouseMove(Vector2 position);
    void MouseButton(int button, bool pressed);
    void TouchDown(int fingerId, Vector2 position, bool fromMouse = false);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    // Everything released (focus lost), the gamepad included.
    void ReleaseAll();

private:
    struct NamedValue {
        std::string name;
        float value = 0.0f;
        bool set = false;
        bool pressedThisFrame = false;
    };
    static bool ValidButton(int button) { return button >= 0 && button < 3; }
    float KeyboardRaw(std::string_view name) const;
    NamedValue* FindNamed(std::vector<NamedValue>& list, std::string_view name);
    const NamedValue* FindNamed(const std::vector<NamedValue>& list, std::string_view name) const;
    Touch* FindTouch(int fingerId);

    std::bitset<size_t(Key::Count)> held_, down_, up_;
    bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
    Vector2 mousePosition_, mouseFramePosition_, mouseDelta_;
    std::vector<Touch> touches_;
    bool touchCapWarned_ = false;
    Gamepad gamepad_;
    std::vector<NamedValue> overrides_;
    std::vector<NamedValue> virtualAxes_;
    std::vector<NamedValue> virtualButtons_;
    float horizontal_ = 0.0f, vertical_ = 0.0f; // smoothed keyboard axes
    Runtime* runtime_ = nullptr;                // set when installed
    std::uint64_t hook_ = 0;
};

} // namespace Platform
