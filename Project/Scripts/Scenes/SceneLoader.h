#pragma once
// The one place that writes the city's mode under "CurrentScene" and asks for a scene switch. Each
// scene from which loads are requested holds one; menus reach it through SceneEvents, and buttons
// through the runtime (Of) once it has started. The mode is
// written before the wired event is raised, and the event is raised before the switch is requested.
// The mode text handed to the switch is only shown on the loading screen; the city reads the saved mode.
#include <string>
#include <string_view>

#include "Saves/SaveKeys.h"
#include "Scripts/Scenes/SceneEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/WiredEvent.h"

namespace Vordane::Scenes {

class SceneLoader : public Platform::Component {
public:
    static constexpr std::string_view FirstOnlineKey = Vordane::FirstOnlineKey;
    const std::string _modePrefName{CurrentSceneKey};

    // Raised just before the switch to the city in that mode.
    Platform::WiredEvent<> _onlineLoading, _levelsLoading, _freeModeLoading;

    void LoadLevels();   // "Levels"; loading text "Level"
    void LoadTraffic();  // "City" (free ride); loading text "City"
    void LoadOnline();   // "Online"; no loading text
    void LoadFreeMode(); // "FreeMode"; no loading text
    void LoadCity(std::string_view mode); // keeps the saved mode; `mode` is only the loading text
    void LoadGarage();
    void LoadGameInitializer();
    // The first-visit path to the online mode: once per installation (the flag is saved when the
    // loader is destroyed); does nothing before the loader has started.
    void FirstOnlineLoad();
    // Waits the given whole seconds of game time, then loads the garage.
    Platform::Routine LoadGarageAfterTime(int seconds);

    bool FirstOnline() const { return _firstOnline; }

    // The loader of the scene started last; null before any has started or once it is gone.
    static SceneLoader* Of(const Platform::Runtime& runtime);

    void Start() override;
    void OnDestroy() override;

private:
    void Switch(SceneEnum scene, std::string_view mode);
    void WriteMode(SceneEnum mode);

    bool _firstOnline = false;
    bool _initialized = false;
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Scenes
