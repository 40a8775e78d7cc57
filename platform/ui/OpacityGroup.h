#pragma once
// Common opacity and input switches for a subtree: alpha multiplies down the hierarchy (nested groups
// multiply), interactable false makes every control below non-interactable, and blocksRaycasts
// false lets pointers pass through every graphic below. Alpha never affects hits: a group at alpha 0
// still blocks input while blocksRaycasts is set (hide an overlay with both).
#include "platform/core/Component.h"

namespace Platform::Ui {

class OpacityGroup : public Component {
public:
    float alpha = 1.0f; // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts afresh here instead of multiplying with the groups above.
    bool ignoreParentGroups = false;

    // Alpha, interactable and blocking together, as the lock overlay shows and hides.
    void Set(float alphaValue, bool blocks) {
        alpha = alphaValue;
        interactable = blocks;
        blocksRaycasts = blocks;
    }
};

} // namespace Platform::Ui
