/*
 * Carries a scene switch through its stages: SwitchScene stores the target, the closing animation
 * ends in OnAnimationOver, the ad service calls back into LoadScene, and ActivateScene releases
 * the loaded scene. The stages share SceneTransitionState on the runtime, because the component
 * that starts a switch is gone before the next scene's Start plays the opening. The flag
 * s_isSwitching is held from the closing until activation is allowed or the load fails.
 */
#include "Scripts/Scenes/SceneTransition.h"

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SmoothLoader.h"
#include "platform/anim/Animator.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"

namespace Vordane::Scenes {

SceneTransitionState& SceneTransition::State(Platform::Runtime& runtime) {
    return runtime.State<SceneTransitionState>();
}

void SceneTransition::SwitchScene(Platform::Runtime& runtime, SceneEnum scene, std::string_view mode) {
    SceneTransitionState& state = State(runtime);
    state.CurrentScene = scene;
    state.CurrentMode = std::string(mode);
    // The target is stored before this return, and LoadScene reads it late. Garage requested first
    // and City during the closing animation thus gives one closing and one load, of City.
    if (state.s_isSwitching) return;
    SceneTransition* current = state.s_instance.Get();
    if (!current || !current->IsActiveAndEnabled()) {
        Platform::Log::Warning("this scene has no scene transition; loading " + std::string(SceneName(scene)) + " at once");
        // The switching and opening flags stay untouched on this path, so nothing is left to reset
        // and the next scene plays no opening on its account.
        SwitchSceneQuickly(runtime, scene);
        return;
    }
    state.s_isSwitching = true;
    ++state.closings;
    current->BeginClosing();
}

void SceneTransition::SwitchSceneQuickly(Platform::Runtime& runtime, SceneEnum scene) {
    if (!runtime.LoadScene(SceneName(scene)))
        Platform::Log::Error("cannot switch: there is no scene \"" + std::string(SceneName(scene)) + "\"");
}

void SceneTransition::BeginClosing() {
    if (Platform::Animator* animator = _animator.Get())
        animator->SetTrigger(SceneClosingTrigger);
    else
        OnAnimationOver();
}

void SceneTransition::OnAnimationOver() {
    SceneTransitionState& state = State(GetRuntime());
    // Read by the Start of the next scene's transition; this component does not use it again.
    state.s_shouldPlayOpeningAnimation = true;
    ++state.interstitialAttempts;
    if (Ads::AdInitializator* ads = Ads::AdInitializator::Of(GetRuntime())) {
        // The callback may run after this component is destroyed, so it holds a Ref and checks it
        // instead of capturing a bare pointer.
        ads->TryShowInterstitial([self = Platform::Ref<SceneTransition>(this)] {
            if (SceneTransition* transition = self.Get()) transition->LoadScene();
        });
    } else {
        LoadScene();
    }
}

void SceneTransition::LoadScene() {
    SceneTransitionState& state = State(GetRuntime());
    // The ad service calls its last callback again on a later interstitial's end: one load per switch.
    if (!state.s_isSwitching || _loadingSceneOperation) return;
    if (_trackLoadingProgress) {
        _sceneLoaderStarted.Invoke();
        if (Platform::Ui::Label* label = _loadingScene.Get())
            label->SetText(_loadingTemplate.empty() ? std::string() : Platform::Format(_loadingTemplate, state.CurrentMode));
    }
    const std::string_view name = SceneName(state.CurrentScene);
    _loadingSceneOperation = GetRuntime().LoadSceneAsync(name);
    if (!_loadingSceneOperation) {
        Platform::Log::Error("cannot switch: there is no scene \"" + std::string(name) + "\"");
        // Without this reset SwitchScene would return early for every later request. The operation
        // is still null here, so the next switch can load from this same component.
        state.s_isSwitching = false;
        return;
    }
    // Holds the scene back while the bar fills; ActivateScene is what lifts this.
    _loadingSceneOperation->SetAllowSceneActivation(false);
    if (SmoothLoader* loader = _loader.Get()) {
        loader->Init(_loadingSceneOperation, [self = Platform::Ref<SceneTransition>(this)] {
            if (SceneTransition* transition = self.Get()) transition->ActivateScene();
        });
    } else {
        ActivateScene();
    }
}

void SceneTransition::ActivateScene() {
    SceneTransitionState& state = State(GetRuntime());
    // Works on the registered transition's load, which need not be this object's own.
    SceneTransition* current = state.s_instance.Get();
    if (!current) return;
    const auto& op = current->_loadingSceneOperation;
    // The bar, the event and the delayed routine can each end up here. Once one of them has
    // allowed activation the others do nothing, so a load is counted once.
    if (!op || op->IsDone() || op->AllowSceneActivation()) return;
    op->SetAllowSceneActivation(true);
    state.s_isSwitching = false;
    ++state.activations;
}

void SceneTransition::AllowSceneActivation() {
    // A call that comes before the load has started is dropped, not remembered.
    if (!_loadingSceneOperation) return;
    if (_activationDelay > 0.0f)
        StartRoutine(ActivateAfterDelay());
    else
        ActivateScene();
}

Platform::Routine SceneTransition::ActivateAfterDelay() {
    // Counts real time, so a paused game does not hold the scene back.
    co_await Platform::WaitRealSeconds{_activationDelay};
    ActivateScene();
}

void SceneTransition::Start() {
    SceneTransitionState& state = State(GetRuntime());
    state.s_instance = this;
    // An animator wired in the scene data wins; the search is only for an empty reference.
    if (!_animator) _animator = GetComponent<Platform::Animator>();
    if (Platform::Animator* animator = _animator.Get()) {
        _subscriptions.Add(animator->StateEnded.Connect([this](const std::string& stateName) {
            // The opening state ends through this event too, so the name is compared. The closing
            // state must therefore bear the same name as its trigger.
            if (stateName == SceneClosingTrigger) OnAnimationOver();
        }));
    }
    // Decided once, at Start: with a loading screen the event is not connected, so an ad's end
    // cannot cut the bar short.
    if (!_trackLoadingProgress)
        _subscriptions.Add(SceneEvents::OnAllowSceneActivation.Connect(this, &SceneTransition::ActivateScene));
    if (state.s_shouldPlayOpeningAnimation) {
        if (Platform::Animator* animator = _animator.Get()) animator->SetTrigger(SceneOpeningTrigger);
        // Cleared even when there is no animator, or a later scene would play an opening that
        // belongs to this switch.
        state.s_shouldPlayOpeningAnimation = false;
    }
}

void SceneTransition::OnDestroy() {
    _subscriptions.Clear();
    _activatingNewScene.Invoke();
}

} // namespace Vordane::Scenes
