#pragma once
// What every scene of the game holds besides its own content: the scene loader, and the transition
// object (the scene transition, the ad service on the same object, the animator and the full-screen
// shutter it fades), with the loading screen in scenes that show one.
#include <string>

namespace Platform {
class Scene;
}

namespace Vordane::Scenes {
class SceneLoader;
class SceneTransition;
} // namespace Vordane::Scenes

namespace Vordane {

struct SceneShellOptions {
    bool loadingScreen = false;              // the next scene loads behind a loading screen with its bar
    std::string loadingTemplate = "Loading {0}"; // {0}: the mode text of the switch
    bool showBanner = true;
    bool showInterstitial = true;
};

struct SceneShell {
    Scenes::SceneLoader* loader = nullptr;
    Scenes::SceneTransition* transition = nullptr;
};

// Seconds the shutter takes to close and to open.
inline constexpr float ShutterSeconds = 0.45f;

SceneShell BuildSceneShell(Platform::Scene& scene, const SceneShellOptions& options = {});

} // namespace Vordane
