#pragma once
// An on-screen button that drives a virtual axis while held (a steering arrow, a pedal): the axis
// moves towards `value` at `sensitivity` units per second while any pointer holds the button and
// back to 0 at `gravity` when the last one lets go, like a keyboard axis. Several buttons may feed
// one axis (left and right arrows): each adds its own contribution, and the axis is their sum
// clamped to -1..1, written every frame while any of them is non-zero and once more at 0.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::Ui {

class VirtualAxisButton : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    std::string axis = "Horizontal";
    float value = 1.0f;        // -1..1, the axis contribution when fully pressed
    float sensitivity = 6.0f;  // units per second towards value while held
    float gravity = 8.0f;      // units per second back to 0 once released

    bool IsHeld() const { return !holders_.empty(); }
    float Contribution() const { return current_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<int> holders_;
    float current_ = 0.0f;
};

} // namespace Platform::Ui
