#pragma once
// The chase cameras feel a drift: their field of view opens by fovKick while a drift lasts (each
// camera's own speed-driven range moved up, so its damping eases in and out) and they give a short
// shake at each new rank of the drift.
#include <vector>

#include "Scripts/FreeRide/PlayerStunts.h"
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"

class CameraManager;
class SmoothFollow;

namespace Vordane {

class DriftCamera : public Platform::Component {
public:
    // Before the cameras follow the car this frame.
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Late;

    Platform::Ref<CameraManager> cameras;
    float fovKick = 8.0f;     // degrees at the height of a drift
    float ease = 2.5f;        // 1/s towards it and back
    float rankStep = 20.0f;   // drift points between ranks (as the drift label's)
    float rankShake = 0.15f;  // 0..1

    float Kick() const { return _kick; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override { _player.Stop(); }

private:
    struct Held {
        Platform::Ref<SmoothFollow> follow;
        float minFov, maxFov;
    };
    void Apply();

    std::vector<Held> _held;
    float _kick = 0.0f;
    bool _drifting = false;
    int _rank = 0;
    PlayerStunts _player;
};

} // namespace Vordane
