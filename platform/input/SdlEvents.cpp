/*
 * Drains the SDL queue and turns each event into calls on Input or into window flags that the
 * caller reads later. Handle dispatches one event, and Poll handles all of them before applying
 * the controller's bound axes. Finger ids from SDL are mapped to small touch ids, with touch 0
 * shared between the mouse and the fingers, so the mapping and mouseTouch_ must change together
 * with the touches in Input. One controller is open at a time, and its instance id filters the
 * controller events.
 */
#include "platform/input/SdlEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace Platform {
namespace {

// Buttons without a counterpart give nullopt, and Handle then ignores the event.
std::optional<GamepadButton> ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    default: return std::nullopt;
    }
}

std::optional<GamepadAxis> AxisOf(uint8_t sdlAxis) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return std::nullopt;
    }
}

// SDL numbers the middle button before the right one, while Input uses 0 left, 1 right, 2 middle.
// Other buttons give -1, which Handle drops.
int MouseButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

SdlEvents::SdlEvents(Input& input, SDL_Window* window, std::vector<GamepadAxisBinding> padAxes)
    : input_(input), window_(window), padAxes_(std::move(padAxes)) {}

// Closing also disconnects the gamepad inside Input, so the Input must outlive this object.
SdlEvents::~SdlEvents() { CloseController(); }

void SdlEvents::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // Runs once after the queue is empty, so the bound axes see the final stick positions of this
    // poll.
    ApplyGamepadAxes();
}

// With a null event pointer SDL leaves the event in the queue, where the next Poll finds it.
void SdlEvents::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

Vector2 SdlEvents::MousePixels(int x, int y) const {
    float sx = 1.0f, sy = 1.0f;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // A window that reports no size keeps the scale at 1 and avoids a division by zero.
        if (w > 0 && h > 0) {
            sx = float(Screen::Width()) / float(w);
            sy = float(Screen::Height()) / float(h);
        }
    }
    // SDL counts rows from the top; the game from the bottom.
    return {(float(x) + 0.5f) * sx, float(Screen::Height()) - (float(y) + 0.5f) * sy};
}

// Returns the touch id already mapped to this finger, even when create is true. Without create, an
// unknown finger gives -1, so a move or lift whose start was never recorded, or was cleared on
// focus loss, is ignored.
int SdlEvents::TouchIdFor(int64_t finger, bool create) {
    for (const Finger& f : fingers_)
        if (f.sdlId == finger) return f.touchId;
    if (!create) return -1;
    // The lowest id not held by another finger or by the mouse.
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = mouseTouch_ && id == 0;
        for (const Finger& f : fingers_) taken = taken || f.touchId == id;
        // Leaves before the loop's increment, so id is the free one. With the mouse on 0 and a
        // finger on 1, the loop stops at 2.
        if (!taken) break;
    }
    fingers_.push_back({finger, id});
    return id;
}

void SdlEvents::OpenController(int deviceIndex) {
    // The first controller opened is kept, and later ones are ignored while it is open.
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_) {
        Log::Warning(std::string("cannot open the game controller: ") + SDL_GetError());
        return;
    }
    // Later events name the controller by instance id, not by the device index used to open it, so
    // the instance id is what Handle compares.
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    const char* name = SDL_GameControllerName(controller_);
    input_.GetGamepad().Connect(name ? name : "game controller");
    Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

// Also runs when nothing is open, as from the destructor. The id goes back to -1, which Handle
// reads as no controller.
void SdlEvents::CloseController() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
    input_.GetGamepad().Disconnect();
}

void SdlEvents::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            input_.ReleaseAll();
            // ReleaseAll has just ended every touch, so the mouse flag and finger map are reset to
            // match. Kept entries would go on blocking their touch ids.
            mouseTouch_ = false;
            fingers_.clear();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: resized_ = true; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        // The lookup uses the name of the key symbol, which follows the keyboard layout. Names
        // that KeyFromName does not know are dropped.
        const auto key = KeyFromName(SDL_GetKeyName(e.key.keysym.sym));
        if (!key) break;
        if (e.type == SDL_KEYDOWN)
            input_.KeyDown(*key);
        else
            input_.KeyUp(*key);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // echoes of finger events
        const Vector2 p = MousePixels(e.motion.x, e.motion.y);
        input_.MouseMove(p);
        if (mouseTouch_) input_.TouchMove(0, p);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int button = MouseButtonOf(e.button.button);
        if (button < 0) break;
        const Vector2 p = MousePixels(e.button.x, e.button.y);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // The position is updated before the button, so code reacting to the press reads where the
        // click happened.
        input_.MouseMove(p);
        input_.MouseButton(button, down);
        if (button == 0 && down && !mouseTouch_) {
            // The mouse is touch 0 unless a finger already is.
            bool zeroFree = true;
            // If a finger holds touch 0, this press stays a plain mouse press to its end:
            // mouseTouch_ remains false, so its moves and release feed no touch.
            for (const Finger& f : fingers_) zeroFree = zeroFree && f.touchId != 0;
            if (zeroFree) {
                mouseTouch_ = true;
                input_.TouchDown(0, p, true);
            }
        } else if (button == 0 && !down && mouseTouch_) {
            mouseTouch_ = false;
            input_.TouchUp(0, p);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions from the top left, hence the flip: y 0.25 on a
        // 600 pixel high screen becomes 450.
        const Vector2 p(e.tfinger.x * float(Screen::Width()), (1.0f - e.tfinger.y) * float(Screen::Height()));
        // Only a finger going down may create a mapping.
        const int id = TouchIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) {
            input_.TouchDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
            input_.TouchMove(id, p);
        } else {
            input_.TouchUp(id, p);
            // Removed after TouchUp, which frees the id at once. A new finger may take it in the
            // same frame, since Input no longer matches the ended touch.
            std::erase_if(fingers_, [&](const Finger& f) { return f.sdlId == e.tfinger.fingerId; });
        }
        break;
    }
    // For an added device, which is a device index; for a removed one it is an instance id, hence
    // the different handling.
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (e.cdevice.which == controllerId_) CloseController();
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // While a controller is open, events from others are dropped. With none open,
        // controllerId_ is -1 and events from any id pass.
        if (e.cbutton.which != controllerId_ && controllerId_ >= 0) break;
        if (const auto b = ButtonOf(e.cbutton.button)) input_.GetGamepad().SetButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which != controllerId_ && controllerId_ >= 0) break;
        if (const auto a = AxisOf(e.caxis.axis)) {
            // Scales the signed 16-bit value to about -1..1, so 16384 becomes roughly 0.5.
            float v = float(e.caxis.value) / 32767.0f;
            // SDL's stick y grows downwards; ours grows upwards.
            if (*a == GamepadAxis::LeftY || *a == GamepadAxis::RightY) v = -v;
            input_.GetGamepad().SetAxis(*a, v);
        }
        break;
    default: break;
    }
}

// Handle does not call this, so a caller that passes events to Handle directly must call it
// afterwards for the bound axes to follow.
void SdlEvents::ApplyGamepadAxes() { padAxes_.Apply(input_); }

} // namespace Platform
