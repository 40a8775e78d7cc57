#pragma once
// Opens its web address outside the game when clicked (wired in the scene to Open).
#include <string>

#include "platform/core/Component.h"

namespace Vordane::Menu {

class LinkButton : public Platform::Component {
public:
    std::string _link; // http or https address

    void Open();
};

} // namespace Vordane::Menu
