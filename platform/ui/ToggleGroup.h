#pragma once
// Radio behaviour for toggles: at most one member is on; with allowSwitchOff false, clicking the one
// that is on leaves it on.
#include <vector>

#include "platform/core/Component.h"

namespace Platform::Ui {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    Toggle* ActiveToggle() const;
    bool AnyOn() const { return ActiveToggle() != nullptr; }
    void SetAllOff();

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnedOn(Toggle& toggle);

    std::vector<Ref<Toggle>> toggles_;
};

} // namespace Platform::Ui
