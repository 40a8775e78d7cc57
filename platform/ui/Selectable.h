#pragma once
// Base of the interactive controls (buttons, sliders, toggles): the interactable flag, the colour
// tint of a target graphic for the normal, highlighted (mouse over), pressed and disabled states
// with a short fade, and the held state. A control is interactable when its own flag is set and no
// opacity group above it says otherwise. Any number of pointers may hold one control; each finger
// holds its own, so two on-screen pedals can be held at once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::Ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds, unscaled
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler, public PointerHoverHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    // The graphic the state colours tint; found on the same object when left empty.
    Ref<Graphic> targetGraphic;

    // Own flag and every opacity group above (up to one that ignores its parents).
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    // Held by at least one pointer that went down on it and has not been released (while
    // interactable, active and enabled).
    bool IsHeld() const;
    int HoldCount() const { return int(holders_.size()); }
    bool IsHovered() const { return hovered_; }
    SelectionState State() const;

    void OnCreate() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

private:
    friend class LayoutPass;
    // Fades the target towards the current state's colour when the state changed; the layout pass
    // knows whether the groups above allow interaction.
    void RefreshTransition(bool groupsInteractable);
    SelectionState StateGiven(bool groupsInteractable) const;

    std::vector<int> holders_;
    bool hovered_ = false;
    bool transitionStarted_ = false;
    SelectionState shownState_ = SelectionState::Normal;
};

} // namespace Platform::Ui
