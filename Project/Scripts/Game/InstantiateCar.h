#pragma once
// Creates the player's car from the roster entry saved under CarIndexKey (Saves/SaveKeys.h) at the
// spawn point, and puts it back there, at rest, whenever it falls into a death zone.
#include <vector>

#include "Scripts/CarData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform {
class RigidBody;
}

class VehicleController2017;

namespace Vordane {

class InstantiateCar : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> _spawnTransform;
    std::vector<CarData> _cars; // roster order, as in the garage

    VehicleController2017* SpawnCar();
    void SetSpawnTransform(Platform::GameObject& spawn) { _spawnTransform = &spawn; }
    void RespawnCar();
    void ResetVelocity();
    bool CarSpawned() const { return _carSpawned; }
    Platform::RigidBody* SpawnedCar() const;

    void OnCreate() override;
    void OnDestroy() override { _deathZone.Disconnect(); }

private:
    Platform::Ref<Platform::RigidBody> _spawnedCar;
    bool _carSpawned = false;
    Platform::Connection _deathZone;
};

// Sets an overturned car upright, in place.
class CarFlip : public Platform::Component {
public:
    float _flipMagnitude = 0.0f; // flips when up · down is above this (0: tilted more than 90°)

    void Flip();
};

} // namespace Vordane
