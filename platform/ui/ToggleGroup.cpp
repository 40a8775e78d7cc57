/*
 * Holds references to its enabled toggles and, when one reports that it went on, switches the
 * others off through Toggle::Set, which notifies their listeners.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace Platform::Ui {

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.Get(); toggle && toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::SetAllOff() {
    // Iterates over a copy because a listener may register or unregister toggles, which would
    // invalidate iterators into toggles_.
    const auto members = toggles_;
    for (const Ref<Toggle>& t : members)
        if (Toggle* toggle = t.Get()) toggle->Set(false, true);
}

void ToggleGroup::Register(Toggle& toggle) {
    // Clears out dead references first, then adds the toggle only once, since both SetGroup and
    // OnEnable may register it.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return t.IsNull(); });
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end()) toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) { std::erase(toggles_, Ref<Toggle>(&toggle)); }

void ToggleGroup::TurnedOn(Toggle& on) {
    const auto members = toggles_; // switching others off may run listeners that change the group
    for (const Ref<Toggle>& t : members)
        if (Toggle* toggle = t.Get(); toggle && toggle != &on) toggle->Set(false, true);
}

} // namespace Platform::Ui
