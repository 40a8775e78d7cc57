#pragma once
// The garage's way into the online mode. Every press plays online at once; the installation's first
// press takes the loader's first-online path (the flag is saved as the garage is left) and reports
// the mode as unlocked. Until then the button wears a "NEW" badge.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Vordane::Scenes {
class SceneLoader;
}
namespace Vordane::Analytics {
class OnlineButton;
}

namespace Vordane::Online {

class OnlineEntry : public Platform::Component {
public:
    Platform::Ref<Scenes::SceneLoader> loader;
    Platform::Ref<Analytics::OnlineButton> report;
    Platform::Ref<Platform::GameObject> newBadge;

    void Press();
    void OnEnable() override { ShowBadge(); }
    void Start() override { ShowBadge(); }

private:
    void ShowBadge();
};

} // namespace Vordane::Online
