/*
 * Opens an SDL window with an OpenGL ES 3.0 context and presents frames through it. Open starts
 * the SDL subsystems, has Create make window and context, then applies vsync and publishes the
 * drawable size to Screen. Swap leaves a fence behind each frame and waits for it at the next,
 * which bounds how far the CPU runs ahead. The GL calls here need the context Create made current,
 * and Destroy must run before the subsystems are shut down.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"

namespace Platform {
namespace {

// SDL reads these when it creates the window and context, so they must be set before both. The
// reset clears what an earlier attempt left.
void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

} // namespace

bool Window::Create(const WindowSettings& settings, int samples, bool hidden) {
    const int width = std::clamp(settings.width, 64, 16384), height = std::clamp(settings.height, 64, 16384);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    // Two passes at most: a failure with multisampling sets samples to 0, and a failure without it
    // returns. Destroy puts both handles back to null, so the second pass starts clean and testing
    // context_ alone covers a failed window too.
    for (;;) {
        SetContextAttributes(samples);
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        // Copied before Destroy, whose SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        Destroy();
        if (samples <= 1) {
            Log::Error("cannot open a window with an OpenGL ES 3.0 context: " + why);
            return false;
        }
        Log::Warning("no " + std::to_string(samples) + "x multisampled context (" + why + "); trying without");
        samples = 0;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy inspects the current context, hence after SDL_GL_MakeCurrent. It gives the version as
    // major times ten plus minor, so 30 is 3.0. On failure the handles stay set, and the
    // destructor releases them when Open drops the window.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        Log::Error("the GL context is not OpenGL ES 3.0 or newer (got " +
                   std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ")");
        return false;
    }
    samples_ = samples > 1 ? samples : 0;
    return true;
}

// The fence belongs to the context and the context to the window, so they go in that order.
// Nulling each handle lets this run again, as it does when Open recreates the window and the
// destructor follows.
void Window::Destroy() {
    if (lastFrame_) glDeleteSync(static_cast<GLsync>(lastFrame_));
    lastFrame_ = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // From here on, an early return runs the destructor, which balances the SDL_InitSubSystem
    // above.
    std::unique_ptr<Window> w(new Window());
    if (settings.msaaSamples < 0) {
        // Look at the rasteriser first, in a hidden window: a GPU gets 4x, software none.
        if (!w->Create(settings, 0, true)) return nullptr;
        if (IsSoftwareRasterizer()) {
            SDL_ShowWindow(w->window_);
        } else {
            // The sample count is fixed when window and context are created, so the hidden pair is
            // replaced rather than changed.
            w->Destroy();
            if (!w->Create(settings, 4, false)) return nullptr;
        }
    } else if (!w->Create(settings, settings.msaaSamples, false)) {
        return nullptr;
    }
    w->fullscreen_ = settings.fullscreen;
    w->windowedWidth_ = settings.width; // what F11 comes back to from a fullscreen start
    w->windowedHeight_ = settings.height;
    w->SetVsync(settings.vsync);
    w->description_ = std::string(SDL_GetCurrentVideoDriver()) + " video, " +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                      (w->samples_ > 1 ? ", " + std::to_string(w->samples_) + "x MSAA" : std::string());
    Log::Info("window " + std::to_string(w->DrawableWidth()) + "x" + std::to_string(w->DrawableHeight()) + ": " +
              w->description_);
    w->UpdateScreenSize();
    return w;
}

Window::~Window() {
    Destroy();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::Size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::UpdateScreenSize() const { Screen::SetSize(DrawableWidth(), DrawableHeight()); }

void Window::SetFullscreen(bool fullscreen) {
    // Saved only on the way in: a second call with true would otherwise record the fullscreen size
    // as the one to return to.
    if (fullscreen && !fullscreen_) Size(windowedWidth_, windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
        if (!fullscreen && windowedWidth_ > 0 && windowedHeight_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        UpdateScreenSize();
    } else {
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    }
}

// A refusal to turn vsync off also returns false, but without a warning.
bool Window::SetVsync(bool vsync) {
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0) return true;
    if (vsync) Log::Warning(std::string("vertical sync is not available: ") + SDL_GetError());
    return false;
}

namespace {

constexpr GLuint64 SyncTimeout = 2'000'000'000; // ns; a hung driver must not hang the game forever

// Takes over the fence. The flush bit submits the fence itself; unsubmitted, it might never signal
// and the wait would run its full two seconds. After a timeout the fence is deleted all the same
// and the caller carries on.
void WaitAndDelete(void* fence) {
    glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, SyncTimeout);
    glDeleteSync(static_cast<GLsync>(fence));
}

} // namespace

// The wait is for the previous Swap's fence, not this frame's, so CPU and GPU can still overlap by
// one frame. The first call has no fence to wait for.
void Window::Swap() {
    if (lastFrame_) WaitAndDelete(lastFrame_);
    SDL_GL_SwapWindow(window_);
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Uses a fence of its own and leaves lastFrame_ for the next Swap.
void Window::Finish() { WaitAndDelete(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)); }

} // namespace Platform
