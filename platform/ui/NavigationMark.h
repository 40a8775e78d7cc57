#pragma once
// Marks a control for keyboard and pad navigation: the one focus starts on when its screen first takes
// keys (otherwise the top-left control), the screen's back or cancel button that Escape / pad B
// presses, or one the arrows pass over. Put it on the control's own object; skip on any object
// (a canvas too) covers its whole subtree, and a skipped back button is still pressed by Escape.
#include "platform/core/Component.h"

namespace Platform::Ui {

class NavigationMark : public Component {
public:
    bool first = false;
    bool back = false;
    bool skip = false;
};

} // namespace Platform::Ui
