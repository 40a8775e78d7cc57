#pragma once
// Turns SDL events into Input calls and window state: keys by their SDL names, the mouse (also as
// touch 0 while its left button is held, so desktop play works like a phone; marked as the mouse's,
// so the UI, which routes the mouse itself, does not press twice), fingers as touches,
// the first game controller (whose sticks and triggers also hold the named axes the game binds
// while off centre). Losing focus releases everything. Positions become pixels with the origin at
// the bottom-left of Screen. Its own library (platform_input_sdl), so platform_core needs no SDL.
#include <cstdint>
#include <vector>

#include "platform/input/GamepadAxisFeed.h"
#include "platform/input/Input.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace Platform {

class SdlEvents {
public:
    // `window` (may be null: mouse units are then taken as pixels) scales mouse positions; `padAxes`
    // are the named axes the controller holds.
    SdlEvents(Input& input, SDL_Window* window, std::vector<GamepadAxisBinding> padAxes);
    ~SdlEvents();
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;

    // Drains SDL's queue. Call after Input::NewFrame and before the frame runs.
    void Poll();
    // Sleeps until an event arrives or the time is up (for a paused game), without handling it.
    void WaitForEvent(int milliseconds);
    void Handle(const SDL_Event& event);
    // Copies the controller's sticks and triggers into the bound axes (Poll does it at the end).
    void ApplyGamepadAxes();

    bool QuitRequested() const { return quit_; }
    bool HasFocus() const { return focused_; }
    bool IsMinimized() const { return minimized_; }
    // True once after the drawable changed size.
    bool TakeResized() {
        const bool r = resized_;
        resized_ = false;
        return r;
    }

private:
    Vector2 MousePixels(int x, int y) const;
    int TouchIdFor(int64_t finger, bool create);
    void OpenController(int deviceIndex);
    void CloseController();

    Input& input_;
    SDL_Window* window_;
    GamepadAxisFeed padAxes_;
    struct Finger {
        int64_t sdlId;
        int touchId;
    };
    std::vector<Finger> fingers_;
    bool mouseTouch_ = false;
    _SDL_GameController* controller_ = nullptr;
    int32_t controllerId_ = -1;
    bool quit_ = false, focused_ = true, minimized_ = false, resized_ = false;
};

} // namespace Platform
