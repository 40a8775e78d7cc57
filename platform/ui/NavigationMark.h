#pragma once
// Marks a control for keyboard and pad navigation: the one focus starts on when its screen first takes
// keys (otherwise the top-left control), the screen's back or cancel button that Escape / pad B
// presses, or a control navigation passes over (touch-only controls on a driving screen).
// Put it on the control's own object.
#include "platform/core/Component.h"

namespace Platform::Ui {

class NavigationMark : public Component {
public:
    bool first = false;
    bool back = false;
    bool skip = false;
};

} // namespace Platform::Ui
