/*
 * Turns each request into an array of one to four floats plus callbacks that read and write those
 * channels, and hands them to a TweenSystem. The transform makers go through TransformTween, which
 * also names the object as the tween's target; the generic ones pass no target. The start value
 * comes from the read callback, except in FloatFromTo, which is given it. When the system lookup
 * fails, the makers return a default handle and the kill calls return 0.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenSystem.h"

namespace Platform::Tweens {
namespace {

// A null runtime is treated like one without a system, so callers have only the result to test.
// The error is logged on each failed call.
TweenSystem* SystemOf(Runtime* runtime) {
    TweenSystem* system = runtime ? TweenSystem::Of(*runtime) : nullptr;
    if (!system) Log::Error("tweens: no TweenSystem is installed; the tween does nothing");
    return system;
}

TweenSystem* Current() { return SystemOf(Runtime::Current()); }

// Reads and writes one transform property through its object's handle, so a tween that outlives the
// object (for the frame until the system notices) writes nothing.
template <class Read, class Write>
Tween TransformTween(Transform& transform, int dims, const float* to, float duration, Read read, Write write) {
    GameObject& owner = transform.GetGameObject();
    TweenSystem* system = SystemOf(&owner.GetRuntime());
    if (!system) return {};
    // Both callbacks hold this handle by value. The Transform reference is not captured, because
    // it would dangle once the object is gone.
    const Ref<GameObject> ref(&owner);
    // `to` points at a local or a parameter of the calling maker, so it is valid only until that
    // maker returns.
    return system->CreateValue(
        dims,
        [ref, read](float* out) {
            if (GameObject* go = ref.Get()) read(go->GetTransform(), out);
        },
        [ref, write](const float* in) {
            if (GameObject* go = ref.Get()) write(go->GetTransform(), in);
        },
        to, duration, &owner);
}

// axis indexes the scale vector: 0 is x, 1 is y, 2 is z.
Tween LocalScaleAxis(Transform& transform, int axis, float to, float duration) {
    return TransformTween(
        transform, 1, &to, duration, [axis](Transform& t, float* out) { out[0] = t.LocalScale()[axis]; },
        [axis](Transform& t, const float* in) {
            // The whole scale is read again at each write and one component replaced, so ScaleX
            // and ScaleY can run together on one transform. With scale (1, 2, 3), axis 1 and an
            // input of 5, the result is (1, 5, 3).
            Vector3 s = t.LocalScale();
            s[axis] = in[0];
            t.SetLocalScale(s);
        });
}

} // namespace

Sequence CreateSequence() {
    TweenSystem* system = Current();
    return system ? system->CreateSequence() : Sequence();
}

// Without a system the call is dropped, not run at once.
Tween DelayedCall(float delaySeconds, std::function<void()> call, TweenClock clock) {
    TweenSystem* system = Current();
    return system ? system->DelayedCall(delaySeconds, std::move(call), clock) : Tween();
}

// Writes all three axes at each step, so it overwrites what a single-axis scale tween on the same
// transform has set.
Tween Scale(Transform& transform, const Vector3& to, float duration) {
    const float v[3] = {to.x, to.y, to.z};
    return TransformTween(
        transform, 3, v, duration,
        [](Transform& t, float* out) {
            const Vector3 s = t.LocalScale();
            out[0] = s.x, out[1] = s.y, out[2] = s.z;
        },
        [](Transform& t, const float* in) { t.SetLocalScale({in[0], in[1], in[2]}); });
}

Tween Scale(Transform& transform, float uniform, float duration) {
    return Scale(transform, Vector3(uniform, uniform, uniform), duration);
}

Tween ScaleX(Transform& transform, float to, float duration) { return LocalScaleAxis(transform, 0, to, duration); }
Tween ScaleY(Transform& transform, float to, float duration) { return LocalScaleAxis(transform, 1, to, duration); }
Tween ScaleZ(Transform& transform, float to, float duration) { return LocalScaleAxis(transform, 2, to, duration); }

Tween Move(Transform& transform, const Vector3& to, float duration) {
    const float v[3] = {to.x, to.y, to.z};
    return TransformTween(
        transform, 3, v, duration,
        [](Transform& t, float* out) {
            const Vector3 p = t.Position();
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
        },
        [](Transform& t, const float* in) { t.SetPosition({in[0], in[1], in[2]}); });
}

// The same as Move but on local values, so the path is carried along when the parent moves.
Tween MoveLocal(Transform& transform, const Vector3& to, float duration) {
    const float v[3] = {to.x, to.y, to.z};
    return TransformTween(
        transform, 3, v, duration,
        [](Transform& t, float* out) {
            const Vector3 p = t.LocalPosition();
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
        },
        [](Transform& t, const float* in) { t.SetLocalPosition({in[0], in[1], in[2]}); });
}

Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    TweenSystem* system = Current();
    // The setter is required but the getter is optional: without one the start reads as 0, so a
    // tween to 5 runs from 0 to 5.
    if (!system || !set) return {};
    return system->CreateValue(
        1, [get = std::move(get)](float* out) { out[0] = get ? get() : 0.0f; },
        [set = std::move(set)](const float* in) { set(in[0]); }, &to, duration, nullptr);
}

Tween FloatFromTo(float from, float to, std::function<void(float)> set, float duration) {
    TweenSystem* system = Current();
    if (!system || !set) return {};
    // No read callback is passed, since the start is fixed here and not taken from the target
    // later.
    return system->CreateValueFromTo(1, &from, &to, [set = std::move(set)](const float* in) { set(in[0]); }, duration,
                                     nullptr);
}

Tween Vector(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& to, float duration) {
    TweenSystem* system = Current();
    // Unlike Float, a missing getter is refused here too, and no error is logged for it.
    if (!system || !set || !get) return {};
    const float v[3] = {to.x, to.y, to.z};
    return system->CreateValue(
        3,
        [get = std::move(get)](float* out) {
            const Vector3 p = get();
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
        },
        [set = std::move(set)](const float* in) { set({in[0], in[1], in[2]}); }, v, duration, nullptr);
}

Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, const Color& to, float duration) {
    TweenSystem* system = Current();
    if (!system || !set || !get) return {};
    // Alpha is a channel like the others, so this tween and a FadeColor on the same colour would
    // overwrite each other's alpha.
    const float v[4] = {to.r, to.g, to.b, to.a};
    return system->CreateValue(
        4,
        [get = std::move(get)](float* out) {
            const Color c = get();
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        },
        [set = std::move(set)](const float* in) { set({in[0], in[1], in[2], in[3]}); }, v, duration, nullptr);
}

Tween Fade(std::function<float()> get, std::function<void(float)> set, float alpha, float duration) {
    return Float(std::move(get), std::move(set), alpha, duration);
}

Tween FadeColor(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration) {
    // This test has to come before the wrapping below. The two lambdas are never empty once
    // converted to std::function, so Float could not notice a missing callback, and calling an
    // empty one throws.
    if (!get || !set) {
        Log::Error("tweens: a colour fade needs a getter and a setter");
        return {};
    }
    // The getter is copied, not moved, because the write below needs it as well.
    auto read = [get] { return get().a; };
    // Takes the present colour at each write, so a red, green or blue change made during the fade
    // is kept.
    auto write = [get, set = std::move(set)](float a) { set(get().WithAlpha(a)); };
    return Float(std::move(read), std::move(write), alpha, duration);
}

// Searches the current runtime's system only, whereas transform tweens live in the system of their
// object's runtime. Returns that system's count.
int Kill(const Object& target, bool complete) {
    TweenSystem* system = Current();
    return system ? system->KillTarget(target, complete) : 0;
}

int KillAll(bool complete) {
    TweenSystem* system = Current();
    return system ? system->KillAll(complete) : 0;
}

} // namespace Platform::Tweens
