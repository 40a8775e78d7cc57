#pragma once
// The game's window with its OpenGL ES 3.0 context (SDL2; GL calls through libepoxy). Resizable;
// fullscreen uses the desktop's resolution. With SDL_VIDEODRIVER=offscreen it renders without a
// display (Mesa's llvmpipe through EGL), which is how CI takes screenshots.
#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

struct WindowSettings {
    std::string title = "Vordane City Drive";
    int width = 1280;  // window size in screen units
    int height = 720;
    bool fullscreen = false;
    bool vsync = false;
    // Antialiasing samples: 0 or 1 none; negative automatic (4 on a GPU, none on a software
    // rasteriser, where every sample costs as much as a pixel). A context that cannot multisample
    // falls back to none.
    int msaaSamples = -1;
};

class Window {
public:
    // Null (with a log line saying why) when there is no video device or no ES 3 context.
    static std::unique_ptr<Window> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels of the GL drawable (larger than the window size on high-density screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Window size in the units mouse events use.
    void Size(int& width, int& height) const;
    // Copies the drawable size into Screen; call after a resize.
    void UpdateScreenSize() const;

    // Back from fullscreen the window takes the size it had before (some drivers leave it at the
    // screen's).
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return fullscreen_; }
    // False when the driver refuses (the offscreen driver has no vertical sync).
    bool SetVsync(bool vsync);
    // Presents the frame. Waits for the frame before it to finish first, so a driver that never
    // blocks on presenting (the offscreen one) cannot queue up seconds of frames.
    void Swap();
    // Waits until everything drawn so far is finished, so a Swap that follows only shows it: a loop
    // that presents at a deadline calls it before sleeping.
    void Finish();

    SDL_Window* Handle() const { return window_; }
    const std::string& Description() const { return description_; }

private:
    Window() = default;
    bool Create(const WindowSettings& settings, int samples, bool hidden);
    void Destroy();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* lastFrame_ = nullptr; // GL fence after the previous frame
    int windowedWidth_ = 0, windowedHeight_ = 0; // before going fullscreen
    bool fullscreen_ = false;
    int samples_ = 0;
    std::string description_;
};

} // namespace Platform
