#pragma once
// Lifetime totals of the player's driving in the city, in metres: distance driven, distance covered
// in the air (while the jump detector reports a jump, its grace after landing included) and distance
// covered drifting. Each spell adds the car's frame-to-frame movement from its second frame on; a car
// at or below 0.1 km/h drives and drifts nothing, though it may still fly. A move farther than the
// car's speed allows (a respawn, a recover) is no distance: the spells start again from there.
//
// Active only where the active scene's name holds _gameScene; the totals are read when enabled and
// at start, and saved (one transaction, only once they moved) when disabled, destroyed, paused and
// at quit. The one registered instance of the runtime is CarMetrics::Instance.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

class VehicleController2017;

namespace Platform {
class RigidBody;
}

namespace Vordane {

class CarBestDrift;
class CarBestJump;

class CarMetrics : public Platform::Component {
public:
    static CarMetrics* Instance(const Platform::Runtime& runtime);

    std::string _gameScene = "City";

    float DroveDistance() const { return _traveledDistance; }
    float JumpDistance() const { return _jumpedDistance; }
    float DriftDistance() const { return _driftedDistance; }

    void SaveMetrics();
    void LoadMetrics();

    void OnCreate() override;
    void OnEnable() override { LoadMetrics(); }
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override { SaveMetrics(); }
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override {
        if (paused) SaveMetrics();
    }
    void OnApplicationQuit() override { SaveMetrics(); }

private:
    float _traveledDistance = 0.0f, _jumpedDistance = 0.0f, _driftedDistance = 0.0f;
    bool _isInGame = false;
    bool _jumping = false, _driving = false, _drifting = false;
    bool _dirty = false;
    Platform::Ref<VehicleController2017> _vehicle;
    Platform::Ref<Platform::RigidBody> _body;
    bool _hasLast = false;
    Platform::Vector3 _lastPosition; // the car's, at the last frame
    Platform::Ref<CarBestDrift> _drift;
    Platform::Ref<CarBestJump> _jump;
    Platform::Vector3 _lastDistancePosition, _lastJumpPosition, _lastDriftPosition;
};

} // namespace Vordane
