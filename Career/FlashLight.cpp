/*
 * Chooses a side by distance each frame and drives lights and lamps from one clock, rewriting both
 * sides so the unlit one goes dark.
 */
#include "Career/FlashLight.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Light.h"

using namespace Platform;

void FlashLight::Light(int side, bool on) {
    for (int s : {-1, 1}) {
        const bool lit = on && s == side;
        for (auto& l : s < 0 ? leftLights : rightLights)
            if (Platform::Light* light = l.Get()) light->intensity = lit ? intensity : 0.0f;
        for (auto& g : s < 0 ? leftLamps : rightLamps)
            if (GameObject* lamp = g.Get()) lamp->SetActive(lit);
    }
}

void FlashLight::Update() {
    const GameObject* target = _target.Get();
    const GameObject* left = leftReference.Get();
    const GameObject* right = rightReference.Get();
    int side = 0;
    if (target && left && right) {
        const Vector3 t = target->GetTransform().Position();
        // Squared lengths compare the same as lengths without a root; a tie goes right.
        side = (left->GetTransform().Position() - t).SqrMagnitude() < (right->GetTransform().Position() - t).SqrMagnitude() ? -1 : 1;
    }
    // A change of side restarts the blink in its lit half.
    if (side != _side) _clock = 0.0f;
    _side = side;
    _clock += GetTime().DeltaTime();
    // With interval 0.4 the cycle lasts 0.8 s: a clock at 0.9 gives 0.1, lit; at 1.3 it gives 0.5,
    // dark.
    Light(side, side != 0 && std::fmod(_clock, 2.0f * interval) < interval);
}
