#include "platform/ui/VirtualAxisButton.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"

namespace Platform::Ui {
namespace {

// The buttons of one runtime that are moving an axis right now (main thread only; a handful at most).
struct MovingButtons {
    std::vector<const VirtualAxisButton*> list;
};

std::vector<const VirtualAxisButton*>& Moving(const Runtime& runtime) { return runtime.State<MovingButtons>().list; }

// Sum of every moving button's contribution to `axis`, so two arrows on one axis never fight.
float AxisTotal(const std::vector<const VirtualAxisButton*>& moving, const std::string& axis) {
    float total = 0.0f;
    for (const VirtualAxisButton* b : moving)
        if (b->axis == axis) total += b->Contribution();
    return Math::Clamp(total, -1.0f, 1.0f);
}

void Publish(Runtime& runtime, const VirtualAxisButton& button) {
    auto& moving = Moving(runtime);
    const bool listed = std::find(moving.begin(), moving.end(), &button) != moving.end();
    if (button.Contribution() != 0.0f && !listed) moving.push_back(&button);
    if (Input* input = runtime.GetService<Input>()) input->SetVirtualAxis(button.axis, AxisTotal(moving, button.axis));
    if (button.Contribution() == 0.0f && listed) std::erase(moving, &button);
}

} // namespace

void VirtualAxisButton::OnPointerDown(const PointerEvent& event) {
    if (std::find(holders_.begin(), holders_.end(), event.pointerId) == holders_.end())
        holders_.push_back(event.pointerId);
}

void VirtualAxisButton::OnPointerUp(const PointerEvent& event) {
    std::erase(holders_, event.pointerId);
}

void VirtualAxisButton::Update() {
    const float dt = GetRuntime().GetTime().UnscaledDeltaTime();
    const float before = current_;
    if (IsHeld())
        current_ = Math::MoveTowards(current_, Math::Clamp(value, -1.0f, 1.0f), sensitivity * dt);
    else
        current_ = Math::MoveTowards(current_, 0.0f, gravity * dt);
    if (current_ == 0.0f && before == 0.0f) return;
    Publish(GetRuntime(), *this);
}

void VirtualAxisButton::OnDestroy() {
    // Normally already gone through OnDisable; a runtime torn down without disabling must not
    // leave a dangling entry behind.
    std::erase(Moving(GetRuntime()), this);
}

void VirtualAxisButton::OnDisable() {
    holders_.clear();
    if (current_ == 0.0f) return;
    current_ = 0.0f;
    Publish(GetRuntime(), *this); // a hidden control must never leave the car steering
}

} // namespace Platform::Ui
