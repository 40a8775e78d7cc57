#pragma once
// One named state of an Animator: keyframed tracks for the local pose (position, rotation as Euler
// degrees, scale) and an opacity, over a duration. A track with no keys leaves its channel alone; one
// key holds it; before the first key and after the last the end keys hold. Each key's ease shapes
// the way to the next key.
//
//   auto& closing = animator.AddState("SceneClosing", 0.6f);
//   closing.OpacityKey(0.0f, 0.0f).OpacityKey(0.6f, 1.0f, Ease::InQuad);
//   closing.onEnd.AddCall(&transition, &SceneTransition::OnAnimationOver);
#include <string>
#include <vector>

#include "platform/core/WiredEvent.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

namespace Platform {

template <class T>
struct AnimKey {
    float time = 0.0f; // seconds from the state's start
    T value{};
    Ease ease = Ease::Linear;
};

struct AnimatorState {
    std::string name;
    // Seconds; 0 takes the last key's time (a state with no keys then ends at once).
    float duration = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimKey<Vector3>> position; // local
    std::vector<AnimKey<Vector3>> rotation; // local Euler degrees, interpolated along the short arc
    std::vector<AnimKey<Vector3>> scale;    // local
    std::vector<AnimKey<float>> opacity;    // sent to the animator's opacity setter
    // Raised once each time the state plays to its end; never for a looping state.
    WiredEvent<> onEnd;

    AnimatorState& PositionKey(float time, const Vector3& value, Ease ease = Ease::Linear);
    AnimatorState& RotationKey(float time, const Vector3& eulerDegrees, Ease ease = Ease::Linear);
    AnimatorState& ScaleKey(float time, const Vector3& value, Ease ease = Ease::Linear);
    AnimatorState& OpacityKey(float time, float value, Ease ease = Ease::Linear);

    float Length() const;
    // Keys kept in time order (the key adders insert in place; call after editing the vectors by hand).
    void SortKeys();

    static Vector3 Sample(const std::vector<AnimKey<Vector3>>& track, float time);
    static float Sample(const std::vector<AnimKey<float>>& track, float time);
    static Quaternion SampleRotation(const std::vector<AnimKey<Vector3>>& track, float time);
};

} // namespace Platform
