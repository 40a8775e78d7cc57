#pragma once

namespace Platform::Ui {

// Implemented by components that adjust child boxes before the children are laid out (a slider
// places its fill and handle, a toggle fades its checkmark).
class LayoutHook {
public:
    virtual ~LayoutHook() = default;
    virtual void OnUiLayout() = 0;
};

} // namespace Platform::Ui
