/*
 * Records which pointers hold a control and whether one is over it, and derives from that and the
 * interactable flags the state to show. The pointer handlers only update this record;
 * RefreshTransition later compares the derived state with the last one shown and starts a colour
 * fade if they differ.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OpacityGroup.h"

namespace Platform::Ui {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the control's own object, so a group beside it counts too.
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        bool stop = false;
        for (size_t i = 0; i < go.ComponentCount(); ++i) {
            const auto* g = dynamic_cast<const OpacityGroup*>(&go.ComponentAt(i));
            if (!g || !g->IsActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            // Takes effect only after the whole object is checked, so a second group on it can
            // still refuse.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

bool Selectable::IsHeld() const { return !holders_.empty() && IsActiveAndEnabled() && IsInteractable(); }

SelectionState Selectable::State() const { return StateGiven(IsInteractable()); }

SelectionState Selectable::StateGiven(bool groupsInteractable) const {
    // The order of the tests is the priority: disabled hides a hold, and a hold hides hovering.
    if (!interactable || !groupsInteractable) return SelectionState::Disabled;
    if (!holders_.empty()) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Dropped so that the control does not come back pressed or highlighted when enabled again.
    holders_.clear();
    hovered_ = false;
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    if (std::find(holders_.begin(), holders_.end(), e.pointerId) == holders_.end()) holders_.push_back(e.pointerId);
}

// Not gated by IsInteractable, so a hold taken before the control was switched off still ends.
void Selectable::OnPointerUp(const PointerEvent& e) { std::erase(holders_, e.pointerId); }

void Selectable::OnPointerEnter(const PointerEvent&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEvent&) { hovered_ = false; }

void Selectable::RefreshTransition(bool groupsInteractable) {
    const SelectionState state = StateGiven(groupsInteractable);
    if (transitionStarted_ && state == shownState_) return;
    Graphic* target = targetGraphic.Get();
    // Leaves transitionStarted_ unset on a first look, so a target assigned later still gets its
    // colour without a fade.
    if (!target) return;
    Color c = colors.normal;
    switch (state) {
    case SelectionState::Normal: c = colors.normal; break;
    case SelectionState::Highlighted: c = colors.highlighted; break;
    case SelectionState::Pressed: c = colors.pressed; break;
    case SelectionState::Disabled: c = colors.disabled; break;
    }
    // The first look is shown at once; later changes fade.
    target->CrossFadeColor(c * colors.colorMultiplier, transitionStarted_ ? colors.fadeDuration : 0.0f);
    shownState_ = state;
    transitionStarted_ = true;
}

} // namespace Platform::Ui
