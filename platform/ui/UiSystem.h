#pragma once
// The UI service. Install it once on the runtime; each frame it
//   Input phase:    routes the mouse's left button and every touch from the Input service to the
//                   controls under them (top-most first: canvas sort order, then draw order), then
//                   keys and pad to the focus navigator (FocusNavigator.h)
//   UILayout phase: lays out every active root canvas and refills the draw list, which the
//                   renderer draws after the 3D scene (screen pixels, bottom-left origin), the
//                   focus ring last
// Game code asks it whether a pointer is over a control, so a finger on an on-screen button does
// not also steer or orbit the camera. Main thread only.
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/LayoutPass.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerRouter.h"

namespace Platform::Ui {

class Canvas;

class UiSystem {
public:
    // Registers the service and its frame hooks; destroying the returned object removes both.
    static std::unique_ptr<UiSystem> Install(Runtime& runtime);
    static UiSystem* Of(const Runtime& runtime) { return runtime.GetService<UiSystem>(); }

    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem();

    const DrawList2D& DrawList() const { return drawList_; }

    // The two frame steps; call them directly in tools and benchmarks.
    void Layout();
    void ProcessInput();

    // --- event system ----------------------------------------------------------------------
    // The object of the top-most raycast target under a screen point (as of the last layout).
    GameObject* Raycast(Vector2 screen) const;
    // Whether the mouse (MousePointerId) or the touch with this finger id is over a raycast target.
    bool IsPointerOverControl(int pointerId = MousePointerId) const;
    // Direct pointer feeding for other input sources and tests; ids as in PointerEvents.h.
    void PointerDown(int pointerId, Vector2 screen) { router_.Down(pointerId, screen); }
    void PointerMove(int pointerId, Vector2 screen) { router_.Move(pointerId, screen); }
    void PointerUp(int pointerId, Vector2 screen) { router_.Up(pointerId, screen); }
    GameObject* PressedObject(int pointerId) const { return router_.PressedObject(pointerId); }
    // Pixels a pressed pointer must travel before a drag begins.
    void SetDragThreshold(float pixels) { router_.dragThreshold = pixels > 0.0f ? pixels : 0.0f; }

    // Raised as any button or toggle runs its click, by a pointer or by the focus confirming it: the one place a
    // game hears every press (for a click sound, say) without knowing the buttons.
    Event<> Pressed;

    // Keyboard and pad focus over every canvas.
    FocusNavigator& Navigator() { return navigator_; }
    const FocusNavigator& Navigator() const { return navigator_; }
    const std::vector<Ref<Canvas>>& Canvases() const { return canvases_; }

    // Canvases register themselves while enabled.
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    size_t CanvasCount() const { return canvases_.size(); }

private:
    explicit UiSystem(Runtime& runtime);

    Runtime& runtime_;
    HookId inputHook_ = 0;
    HookId layoutHook_ = 0;
    DrawList2D drawList_;
    std::vector<HitTarget> hits_;
    std::vector<Ref<Canvas>> canvases_; // in the order they were enabled
    std::vector<Canvas*> order_;
    PointerRouter router_;
    FocusNavigator navigator_;
    bool warnedNoInput_ = false;
};

} // namespace Platform::Ui
