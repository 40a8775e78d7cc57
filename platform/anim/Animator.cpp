/*
 * Runs one current state at a time and writes its sampled tracks to a transform and an opacity
 * callback. Each LateUpdate hands a time step to Advance, which makes sure a state is entered,
 * then either takes one triggered transition or moves time on, poses, and at the end of the state
 * raises events and looks for an exit. Every state change goes through Enter, which resets the
 * clock and captures the pose to blend from. States are found by name when needed, so transitions
 * may be added before the states they name.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

AnimatorState& Animator::AddState(std::string name, float duration) {
    if (AnimatorState* existing = FindState(name)) {
        Log::Warning("animator on \"" + Name() + "\": state \"" + name + "\" added twice; the first is kept");
        return *existing;
    }
    AnimatorState& state = states_.emplace_back();
    state.name = std::move(name);
    // A negative or NaN duration becomes 0, which makes Length fall back to the last key's time.
    state.duration = duration > 0.0f ? duration : 0.0f;
    return state;
}

AnimatorState* Animator::FindState(std::string_view name) {
    const int i = IndexOf(name);
    return i >= 0 ? &states_[size_t(i)] : nullptr;
}

int Animator::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

// Transitions are tried in the order added, so earlier ones win. The returned reference points
// into a vector and may dangle after the next transition is added.
AnimatorTransition& Animator::AddTransition(std::string trigger, std::string to, std::string from, float blend) {
    TransitionEntry& e = transitions_.emplace_back();
    e.transition.trigger = std::move(trigger);
    e.transition.to = std::move(to);
    e.transition.from = std::move(from);
    e.transition.blend = std::max(0.0f, blend);
    return e.transition;
}

AnimatorTransition& Animator::AddExit(std::string from, std::string to, float blend) {
    return AddTransition({}, std::move(to), std::move(from), blend);
}

void Animator::SetTrigger(std::string_view name) {
    // A name is held once, so setting a trigger twice before it is used causes one transition, not
    // two.
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const std::string& Animator::CurrentStateName() const {
    // Gives the returned reference something lasting to point at when there is no state.
    static const std::string none;
    return current_ >= 0 ? states_[size_t(current_)].name : none;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0.0f;
    const float length = states_[size_t(current_)].Length();
    // A state without length counts as finished, which also avoids dividing by zero.
    return length > 0.0f ? float(time_ / length) : 1.0f;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!CrossFade(state, 0.0f)) return false;
    const AnimatorState& s = states_[size_t(current_)];
    const double length = s.Length();
    // For a looping 2-second state, 2.5 gives 5 seconds, which ApplyPose wraps to 1. A state that
    // does not loop stops at its length, and the next Advance then raises its end unless a trigger
    // is taken first.
    time_ = double(std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f) * length;
    if (!s.loop) time_ = std::min(time_, length);
    ApplyPose();
    return true;
}

// Sets the state but does not pose; the new pose first shows at the next Advance.
bool Animator::CrossFade(std::string_view state, float blendSeconds) {
    const int i = IndexOf(state);
    if (i < 0) {
        Log::Warning("animator on \"" + Name() + "\": no state \"" + std::string(state) + "\"");
        return false;
    }
    Enter(i, 0.0f, blendSeconds);
    return true;
}

Transform* Animator::PoseTransform() {
    if (GameObject* target = poseTarget.Get()) return &target->GetTransform();
    if (poseTarget.Id().generation != 0) return nullptr; // its target is gone: pose nothing
    return &GetTransform();
}

void Animator::Enter(int state, float time, float blend) {
    AnimatorState& s = states_[size_t(state)];
    s.SortKeys(); // cheap when sorted; a builder may have pushed keys by hand
    current_ = state;
    time_ = time;
    endRaised_ = false;
    // Counts re-entering the same state too, which comparing current_ would miss.
    ++entries_;
    blending_ = blend > 0.0f;
    blendTime_ = 0.0f;
    blendDuration_ = blend;
    // Captured before the new state poses anything, so a transition that interrupts a blend starts
    // from the half-blended pose on screen. Opacity comes from lastOpacity_ because its callback
    // can only be written to.
    if (blending_) {
        if (Transform* t = PoseTransform()) {
            blendFrom_.position = t->LocalPosition();
            blendFrom_.rotation = t->LocalRotation();
            blendFrom_.scale = t->LocalScale();
        }
        blendFrom_.opacity = lastOpacity_;
    }
}

bool Animator::EnsureState() {
    if (current_ >= 0) return true;
    if (states_.empty()) return false;
    int i = defaultState.empty() ? 0 : IndexOf(defaultState);
    if (i < 0) {
        Log::Warning("animator on \"" + Name() + "\": default state \"" + defaultState + "\" is missing; using \"" +
                     states_.front().name + "\"");
        defaultState.clear();
        i = 0;
    }
    Enter(i, 0.0f, 0.0f);
    return true;
}

// Needs a current state, so EnsureState must have succeeded. Returns the first usable transition
// and leaves the trigger set; Advance clears it.
Animator::TransitionEntry* Animator::MatchTrigger() {
    const std::string& here = states_[size_t(current_)].name;
    // From-any transitions are looked at before the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (TransitionEntry& e : transitions_) {
            const AnimatorTransition& tr = e.transition;
            // The middle test keeps transitions with an empty from for pass 0 and the others for
            // pass 1.
            if (tr.trigger.empty() || tr.from.empty() != (pass == 0) || !IsTriggerSet(tr.trigger)) continue;
            if (pass == 0 && !tr.canTransitionToSelf && tr.to == here) continue;
            if (pass == 1 && tr.from != here) continue;
            // The trigger is not used up here, and a later transition on the same trigger can
            // still match.
            if (IndexOf(tr.to) < 0) {
                if (!e.reported)
                    Log::Error("animator on \"" + Name() + "\": trigger \"" + tr.trigger + "\" leads to missing state \"" +
                               tr.to + "\"");
                e.reported = true;
                continue;
            }
            return &e;
        }
    }
    return nullptr;
}

Animator::TransitionEntry* Animator::MatchExit() {
    const std::string& here = states_[size_t(current_)].name;
    for (TransitionEntry& e : transitions_)
        if (e.transition.trigger.empty() && e.transition.from == here && IndexOf(e.transition.to) >= 0) return &e;
    return nullptr;
}

void Animator::LateUpdate() {
    const Time& time = GetTime();
    Advance(unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void Animator::Advance(float dt) {
    if (!EnsureState()) return;
    if (TransitionEntry* e = MatchTrigger()) {
        // Only the trigger that was taken is cleared; others stay set for later frames, as one
        // Advance takes at most one triggered transition.
        ResetTrigger(e->transition.trigger);
        Enter(IndexOf(e->transition.to), 0.0f, e->transition.blend);
        ApplyPose();
        return;
    }
    AnimatorState& state = states_[size_t(current_)];
    const float length = state.Length();
    // Speeds multiply; a negative or non-finite product holds the state still. Blending below runs
    // on plain dt, so speed does not change its length.
    const double step = std::isfinite(speed * state.speed) ? double(dt) * std::max(0.0f, speed * state.speed) : 0.0;
    time_ += step;
    if (blending_) blendTime_ += dt;
    // With a length of 0.6 and time at 0.55, a step of 0.1 passes the end and falls through once.
    // Later frames come in here through endRaised_, held at 0.6 and still posing so that a running
    // blend can finish.
    if (state.loop || time_ < length || endRaised_) {
        if (!state.loop && time_ > length) time_ = length;
        ApplyPose();
        return;
    }
    time_ = length;
    ApplyPose();
    // Set before the listeners run, because one that plays a state clears it through Enter;
    // setting it afterwards would mark the new state as ended.
    endRaised_ = true;
    const uint64_t entry = entries_;
    const std::string name = state.name; // the event's listeners get a stable copy
    state.onEnd.Invoke();
    // Skipped when onEnd has already entered a state, even the same one again.
    if (entries_ == entry) StateEnded.Raise(name);
    if (entries_ != entry || current_ < 0) return; // a listener played another state
    // Exits are looked for only in the frame the state ends. Time past the end is dropped, and the
    // next state starts at 0.
    if (TransitionEntry* e = MatchExit()) {
        Enter(IndexOf(e->transition.to), 0.0f, e->transition.blend);
        ApplyPose();
    }
}

void Animator::ApplyPose() {
    if (current_ < 0) return;
    const AnimatorState& s = states_[size_t(current_)];
    const float length = s.Length();
    float t = float(time_);
    if (s.loop && length > 0.0f) t = float(std::fmod(time_, double(length)));
    float w = 1.0f;
    if (blending_) {
        // At 0.05 seconds into a 0.2-second blend the weight is 0.25, so an opacity going from 1
        // to 0 gives 0.75. At full weight the sampled value is written exactly.
        w = blendDuration_ > 0.0f ? std::min(1.0f, blendTime_ / blendDuration_) : 1.0f;
        if (w >= 1.0f) blending_ = false;
    }
    if (Transform* tr = PoseTransform()) {
        // Sampling needs at least one key, so an empty track must be skipped; its channel keeps
        // whatever value it had.
        if (!s.position.empty()) {
            const Vector3 p = AnimatorState::Sample(s.position, t);
            tr->SetLocalPosition(w < 1.0f ? Vector3::LerpUnclamped(blendFrom_.position, p, w) : p);
        }
        if (!s.rotation.empty()) {
            const Quaternion q = AnimatorState::SampleRotation(s.rotation, t);
            tr->SetLocalRotation(w < 1.0f ? Quaternion::Slerp(blendFrom_.rotation, q, w) : q);
        }
        if (!s.scale.empty()) {
            const Vector3 v = AnimatorState::Sample(s.scale, t);
            tr->SetLocalScale(w < 1.0f ? Vector3::LerpUnclamped(blendFrom_.scale, v, w) : v);
        }
    }
    if (!s.opacity.empty()) {
        float a = AnimatorState::Sample(s.opacity, t);
        if (w < 1.0f) a = blendFrom_.opacity + (a - blendFrom_.opacity) * w;
        // Kept even without a callback, so a later blend has a starting value.
        lastOpacity_ = a;
        if (opacity) opacity(a);
    }
}

} // namespace Platform
