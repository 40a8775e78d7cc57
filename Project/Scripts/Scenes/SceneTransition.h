#pragma once
// One transition for every scene switch: the current scene's closing animation ("SceneClosing"), an
// interstitial attempt through the ad service on the same object, the next scene loaded in the
// background with its activation held back, an optional loading screen with its bar, activation, and
// the new scene's opening animation ("SceneOpening").
//
// Every scene holds one. The pending switch lives in the runtime's state, so it survives the scene
// change: a request made while a switch runs only replaces the target (the last one stored before the
// load starts wins) and never starts a second closing animation.
//
// Differences from a bare reading of the flow, each for a switch that could otherwise hang: a scene
// without a transition switches at once; without an animator the closing ends at once; a load that
// cannot start ends the switch with an error line, so later requests are served.
#include <memory>
#include <string>
#include <string_view>

#include "Scripts/Scenes/SceneEnum.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/WiredEvent.h"

namespace Platform {
class Animator;
class Runtime;
namespace Ui {
class Label;
}
} // namespace Platform

namespace Vordane::Ads {
class AdInitializator;
}

namespace Vordane::Scenes {

class SceneTransition;
class SmoothLoader;

// What carries over from one scene to the next (runtime-owned, so it never outlives its game).
struct SceneTransitionState {
    Platform::Ref<SceneTransition> s_instance; // the transition of the current scene
    bool s_isSwitching = false;
    SceneEnum CurrentScene = SceneEnum::GameInitializer; // the pending (or last) target
    std::string CurrentMode;                             // its mode text, for the loading screen
    bool s_shouldPlayOpeningAnimation = false;

    // What a launch did, for the scene dump and the end-to-end checks.
    int closings = 0;             // closing animations started
    int interstitialAttempts = 0; // interstitials asked for when a closing ended
    int activations = 0;          // loads allowed to activate
};

class SceneTransition : public Platform::Component {
public:
    static constexpr std::string_view SceneClosingTrigger = "SceneClosing";
    static constexpr std::string_view SceneOpeningTrigger = "SceneOpening";

    static SceneTransitionState& State(Platform::Runtime& runtime);

    // Stores the target (always); starts the closing animation unless a switch is running.
    static void SwitchScene(Platform::Runtime& runtime, SceneEnum scene, std::string_view mode);
    // Loads the scene at once: no animation, advertisement or loading screen.
    static void SwitchSceneQuickly(Platform::Runtime& runtime, SceneEnum scene);

    // Scene data.
    Platform::Ref<Platform::Animator> _animator; // null: the one on this object, if any
    bool _trackLoadingProgress = false;          // a loading screen decides when to activate
    Platform::WiredEvent<> _sceneLoaderStarted;  // a tracked load started (shows the loading screen)
    Platform::WiredEvent<> _activatingNewScene;  // this scene's transition is being destroyed
    Platform::Ref<Platform::Ui::Label> _loadingScene;
    std::string _loadingTemplate = "{0}"; // {0}: the mode text
    float _activationDelay = 0.0f;        // seconds AllowSceneActivation waits
    Platform::Ref<SmoothLoader> _loader;  // the loading screen's bar; may be absent

    // Called when the closing animation has played to its end.
    void OnAnimationOver();
    void LoadScene();
    void ActivateScene();
    // Activation after `_activationDelay` (wired by scenes).
    void AllowSceneActivation();

    const std::shared_ptr<Platform::AsyncOperation>& LoadingOperation() const { return _loadingSceneOperation; }

    void Start() override;
    void OnDestroy() override;

private:
    void BeginClosing();
    Platform::Routine ActivateAfterDelay();

    std::shared_ptr<Platform::AsyncOperation> _loadingSceneOperation;
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Scenes
