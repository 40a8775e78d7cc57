/*
 * Eases one field-of-view kick up while the player's car drifts and down afterwards, and adds it
 * to the cameras it has collected. The drift's events only set the flag and rank and fire the
 * shake; Update gathers cameras, moves the kick and applies it.
 */
#include "Scripts/FreeRide/DriftCamera.h"

#include <algorithm>
#include <cmath>

#include "Scripts/FreeRide/CarBestDrift.h"
#include "Vehicle/CameraManager.h"
#include "Vehicle/SmoothFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace Vordane {

using namespace Platform;

void DriftCamera::Start() {
    _player.Follow(GetRuntime(), [this](CarBestDrift* drift, CarBestJump*, ConnectionSet& links) {
        if (!drift) return;
        links.Add(drift->Changed.Connect([this](float score) {
            _drifting = true;
            // With a rankStep of 20, a score of 39 is rank 1 and 40 is rank 2, so the shake comes
            // once per climb.
            const int rank = int(std::floor(score / rankStep));
            if (rank > _rank)
                for (const Held& h : _held)
                    if (SmoothFollow* f = h.follow.Get()) f->Shake(rankShake);
            _rank = rank;
        }));
        links.Add(drift->Stopped.Connect([this] {
            _drifting = false;
            _rank = 0;
        }));
    });
}

void DriftCamera::Update() {
    // The manager finds its cameras as the scene starts: take each the first time it is there.
    if (const CameraManager* manager = cameras.Get())
        for (const Ref<Camera>& ref : manager->Cams) {
            SmoothFollow* follow = ref.Get() ? ref.Get()->GetComponent<SmoothFollow>() : nullptr;
            if (!follow) continue;
            const bool known = std::any_of(_held.begin(), _held.end(), [&](const Held& h) { return h.follow.Get() == follow; });
            // The limits are copied before a kick is added; taken again later they would include
            // it and grow.
            if (!known) _held.push_back({follow, follow->_minFov, follow->_maxFov});
        }
    const float target = _drifting ? fovKick : 0.0f;
    // In degrees: 2.5 * 8 is 20 a second, so the full kick takes 0.4 s.
    const float step = ease * fovKick * GetTime().DeltaTime();
    _kick = _kick < target ? std::min(target, _kick + step) : std::max(target, _kick - step);
    Apply();
}

void DriftCamera::OnDisable() {
    _kick = 0.0f;
    _drifting = false;
    // Written at once, because the easing in Update stops with the component.
    Apply();
}

void DriftCamera::Apply() {
    for (const Held& h : _held)
        if (SmoothFollow* f = h.follow.Get()) {
            f->_minFov = h.minFov + _kick;
            f->_maxFov = h.maxFov + _kick;
        }
}

} // namespace Vordane
