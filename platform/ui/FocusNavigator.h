#pragma once
// Keyboard and game-pad focus for the UI: arrows, d-pad and the left stick move the focus to the
// nearest navigable control in the pressed direction (by screen position), Return / pad A clicks the
// focused control, Escape / pad B clicks the back button of the topmost screen (NavigationMark::back).
// Navigable means a Button, Toggle or Slider that is active, enabled, interactable, not skipped (a
// skip mark covers its object's whole subtree) and the first thing a pointer would hit at its
// centre, on the topmost canvas that has any; so a pop-up canvas takes the focus while it is open and
// hands it back (to the control focused before) when it closes. A canvas holding on-screen driving
// controls (virtual-axis buttons, a steering wheel) is driven with the arrows and pad A / B, so it
// takes no focus and pad B does not press its back button; Escape still does. A focused horizontal slider takes left/right as value steps (up/down for a vertical one).
//
// The focus ring shows from the first navigation key and hides at a pointer press until the next
// one; the first key after that only shows the ring (it neither moves nor clicks). Held directions
// repeat after RepeatDelay, every RepeatInterval (real seconds). Controls are held by handle and
// checked again at every use, so a focused control may be deactivated or destroyed at any time.
// Main thread only; the UiSystem owns one and feeds it in its Input and Layout steps.
#include <array>
#include <memory>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Platform {
class DrawList2D;
class Texture;
class Input;
} // namespace Platform

namespace Platform::Ui {

class Canvas;
class Selectable;

enum class NavDirection { Up, Down, Left, Right };

class FocusNavigator {
public:
    using Raycaster = std::function<GameObject*(Vector2)>;
    static constexpr float StickThreshold = 0.5f;
    static constexpr float RepeatDelay = 0.4f;    // seconds, unscaled
    static constexpr float RepeatInterval = 0.12f; // seconds, unscaled

    explicit FocusNavigator(Raycaster raycast) : raycast_(std::move(raycast)) {}

    Color ringColor{1.0f, 0.82f, 0.16f, 1.0f};
    Color ringShadow{0.05f, 0.06f, 0.1f, 0.85f};
    float ringWidth = 5.0f;   // pixels
    float ringPadding = 6.0f; // pixels outside the control's box

    // One frame of keys and pad. canvases: every registered canvas (any order; roots are sorted here).
    void Feed(const Input& input, float unscaledDeltaTime, const std::vector<Ref<Canvas>>& canvases);
    // A pointer went down on this object (null: on nothing): the ring hides until the next navigation
    // key, and a navigable control pressed becomes the focus the keys go on from.
    void PointerPressed(GameObject* hit);

    // The same steps as the keys, for tools and tests.
    void Navigate(NavDirection direction, const std::vector<Ref<Canvas>>& canvases);
    void Submit(const std::vector<Ref<Canvas>>& canvases);
    void Back(const std::vector<Ref<Canvas>>& canvases, bool fromPad = false);

    Selectable* Focused() const;
    bool RingVisible() const { return ringVisible_ && Focused() != nullptr; }
    // Appends the ring around the focused control (screen pixels, as of the last layout). Around a
    // rounded control (a sliced graphic with corners) its corners follow the control's.
    void AppendRing(DrawList2D& out) const;
    // The focused control's corner radius in screen pixels (0: square corners).
    float FocusedCornerRadius() const;

private:
    struct Layer {
        Canvas* canvas = nullptr;
        std::vector<Selectable*> controls; // navigable, in draw order
    };
    // Root canvases, topmost first.
    static std::vector<Canvas*> RootsTopFirst(const std::vector<Ref<Canvas>>& canvases);
    Layer TopLayer(const std::vector<Ref<Canvas>>& canvases) const;
    bool Navigable(Selectable& control) const;
    // Makes sure the focus is a control of the top layer: the one it had there before, its marked
    // first control, or its top-left one. False when no screen has a navigable control.
    bool Settle(const std::vector<Ref<Canvas>>& canvases);
    void SetFocus(Selectable* control, Canvas* canvas);
    void Step(NavDirection direction, const Layer& layer);
    static bool StepSlider(Selectable& control, NavDirection direction);

    Raycaster raycast_;
    Ref<Selectable> focused_;
    Ref<Canvas> focusedCanvas_;
    std::vector<std::pair<Ref<Canvas>, Ref<Selectable>>> remembered_; // last focus per canvas
    bool ringVisible_ = false;
    std::optional<NavDirection> repeatDirection_, lastStick_;
    float repeatTimer_ = 0.0f;
    // The rounded ring's nine-slice, remade when its outer radius or look changes.
    mutable std::shared_ptr<Texture> ringTexture_;
    mutable std::array<float, 11> ringTextureKey_{};
};

} // namespace Platform::Ui
