#pragma once
// The tween makers game code calls. Transform tweens use the transform's runtime and die with its
// object; the others use the current runtime and die with the target given to SetTarget, if any. Each
// needs a TweenSystem installed on that runtime; without one it logs an error and returns an inactive
// handle, on which every call does nothing.
//
//   Tweens::Scale(label, Vector3(1.4f, 1.4f, 0.0f), 0.8f);
//   Tweens::Fade([g = Ref(group)] { return g ? g->Alpha() : 0.0f; },
//                [g = Ref(group)](float a) { if (g) g->SetAlpha(a); }, 0.0f, 0.2f).SetTarget(group);
#include <functional>

#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace Platform::Tweens {

Sequence CreateSequence();
Tween DelayedCall(float delaySeconds, std::function<void()> call, TweenClock clock = TweenClock::Game);

// Local scale.
Tween Scale(Transform& transform, const Vector3& to, float duration);
Tween Scale(Transform& transform, float uniform, float duration);
Tween ScaleX(Transform& transform, float to, float duration);
Tween ScaleY(Transform& transform, float to, float duration);
Tween ScaleZ(Transform& transform, float to, float duration);
// World position, or local position (relative to the parent).
Tween Move(Transform& transform, const Vector3& to, float duration);
Tween MoveLocal(Transform& transform, const Vector3& to, float duration);

// Generic channels: the start value is read from `get` when the tween starts.
Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween FloatFromTo(float from, float to, std::function<void(float)> set, float duration);
Tween Vector(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& to, float duration);
Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, const Color& to, float duration);
// An opacity: a group's alpha through its getter and setter.
Tween Fade(std::function<float()> get, std::function<void(float)> set, float alpha, float duration);
// Only the alpha of a colour (an image's colour); the other channels are left as they are then.
Tween FadeColor(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration);

int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);

} // namespace Platform::Tweens
