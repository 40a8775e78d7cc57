#pragma once
// Switches on the city's objects of the mode saved under "CurrentScene" and switches off the others,
// once, when it is created. A saved text that is not a mode name (or is empty, or absent) reads as
// "Levels"; "FreeMode" switches every group off and then the levels group back on (the level set-up
// makes its own test and starts no level then).
#include <string>
#include <vector>

#include "Saves/SaveKeys.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/WiredEvent.h"

namespace Vordane::Game {

class ModeSetter : public Platform::Component {
public:
    using Group = std::vector<Platform::Ref<Platform::GameObject>>;

    Group _levelsAssets, _freemodeAssets, _onlineAssets;
    Platform::WiredEvent<> _levelsLoaded, _freemodeLoaded, _onlineLoaded;
    const std::string _modePrefName{CurrentSceneKey};
    const std::string _defaultMode = "Levels";

    void SetMode();
    void EnableMode(const Group& group);
    void DisableMode(const Group& group);

    // 0 levels, 1 free ride, 2 online: the group switched on (-1 before SetMode ran).
    int ChosenGroup() const { return _chosen; }

    void OnCreate() override { SetMode(); }

private:
    int _chosen = -1;
};

} // namespace Vordane::Game
