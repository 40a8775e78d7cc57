#pragma once
// A state machine of keyframed states on a scene object, driven by named triggers.
//
//   auto& animator = go.AddComponent<Animator>();
//   animator.defaultState = "Idle";
//   animator.AddState("Idle");
//   animator.AddState("SceneClosing", 0.6f).OpacityKey(0.0f, 0.0f).OpacityKey(0.6f, 1.0f);
//   animator.AddTransition("SceneClosing", "SceneClosing");   // trigger -> state, from any state
//   animator.opacity = [g = Ref(group)](float a) { if (g) g->SetAlpha(a); };
//   ...
//   animator.SetTrigger("SceneClosing");
//
// It updates in LateUpdate, so triggers fired anywhere in Update or by routines take effect in the
// same frame. A trigger no transition can use yet stays set until one does or it is reset. The state
// a transition enters is the current state at once (IsInTransition tells a blend is still running);
// it starts at time 0 in that frame and runs from the next. Disabling the animator freezes it.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform {

struct AnimatorTransition {
    std::string from;    // empty: from any state
    std::string to;
    std::string trigger; // empty: taken when `from` plays to its end (an exit)
    float blend = 0.0f;  // seconds of cross-fade from the pose at the moment of the transition
    // From any state only: may re-enter the state it is in (restarting it).
    bool canTransitionToSelf = true;
};

class Animator : public Component {
public:
    // Entered on the first update when nothing was played; empty takes the first state added.
    std::string defaultState;
    bool unscaledTime = false; // run on unscaled time (menus at time scale 0)
    float speed = 1.0f;
    // Whose local pose the states animate; null animates this object.
    Ref<GameObject> poseTarget;
    // Receives the opacity tracks (for instance an opacity group's alpha setter).
    std::function<void(float)> opacity;
    // Raised with the state's name when a state plays to its end, after the state's own onEnd.
    Event<const std::string&> StateEnded;

    // References stay valid as more states are added.
    AnimatorState& AddState(std::string name, float duration = 0.0f);
    AnimatorState* FindState(std::string_view name);
    AnimatorTransition& AddTransition(std::string trigger, std::string to, std::string from = {}, float blend = 0.0f);
    AnimatorTransition& AddExit(std::string from, std::string to, float blend = 0.0f);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Enters the state at once (its pose applied now), at a fraction of its length. False, with a
    // warning, for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    bool CrossFade(std::string_view state, float blendSeconds);

    // Empty before any state has been entered.
    const std::string& CurrentStateName() const;
    // Time through the current state over its length: 0..1, counting on past 1 for a looping state
    // (2.5 is half way through its third pass).
    float NormalizedTime() const;
    bool IsInTransition() const { return blending_; }

    void LateUpdate() override;

private:
    struct TransitionEntry {
        AnimatorTransition transition;
        bool reported = false; // a missing target state was logged
    };
    struct Pose {
        Vector3 position, scale;
        Quaternion rotation;
        float opacity = 1.0f;
    };

    int IndexOf(std::string_view name) const;
    bool EnsureState();
    void Enter(int state, float time, float blend);
    TransitionEntry* MatchTrigger();
    TransitionEntry* MatchExit();
    void Advance(float dt);
    void ApplyPose();
    Transform* PoseTransform();

    std::deque<AnimatorState> states_;
    std::vector<TransitionEntry> transitions_;
    std::vector<std::string> triggers_;
    int current_ = -1;
    double time_ = 0.0;
    bool endRaised_ = false;
    uint64_t entries_ = 0; // counts state entries, to notice a callback that changed state
    bool blending_ = false;
    float blendTime_ = 0.0f;
    float blendDuration_ = 0.0f;
    Pose blendFrom_;
    float lastOpacity_ = 1.0f;
};

} // namespace Platform
