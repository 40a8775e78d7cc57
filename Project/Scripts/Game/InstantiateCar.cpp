#include "Scripts/Game/InstantiateCar.h"

#include "Gameplay/SaveKeys.h"
#include "Scripts/Game/GameplayEvents.h"
#include "Scripts/Services.h"
#include "Vehicle/CrashEffects.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane {

using namespace Platform;

void InstantiateCar::OnCreate() {
    _deathZone = GameplayEvents::OnDeathZoneEnter.Connect(this, &InstantiateCar::RespawnCar);
    if (!_carSpawned) SpawnCar();
}

RigidBody* InstantiateCar::SpawnedCar() const { return _spawnedCar.Get(); }

VehicleController2017* InstantiateCar::SpawnCar() {
    const PrefsStore& prefs = Prefs();
    int index = prefs.HasKey(CarIndexKey) ? prefs.GetInt(CarIndexKey) : 0;
    if (index < 0 || size_t(index) >= _cars.size()) {
        Log::Error("InstantiateCar: no car " + std::to_string(index) + " in a roster of " + std::to_string(_cars.size()) +
                   "; spawning car 0");
        index = 0;
    }
    if (_cars.empty() || !_cars[size_t(index)].CarModel) {
        Log::Error("InstantiateCar: the roster has no car model to spawn");
        return nullptr;
    }
    const GameObject* spawn = _spawnTransform.Get();
    const Vector3 position = spawn ? spawn->GetTransform().Position() : GetTransform().Position();
    const Quaternion rotation = spawn ? spawn->GetTransform().Rotation() : GetTransform().Rotation();
    GameObject& car = GetRuntime().Instantiate(_cars[size_t(index)].CarModel, position, rotation);
    _spawnedCar = car.GetComponent<RigidBody>();
    _carSpawned = true;
    if (!car.GetComponent<CrashEffects>()) car.AddComponent<CrashEffects>(); // the player's crashes show
    VehicleController2017* controller = car.GetComponent<VehicleController2017>();
    PlayerCar::Of(GetRuntime()).Set(controller);
    return controller;
}

void InstantiateCar::ResetVelocity() {
    if (RigidBody* body = _spawnedCar.Get()) {
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
}

void InstantiateCar::RespawnCar() {
    RigidBody* body = _spawnedCar.Get();
    const GameObject* spawn = _spawnTransform.Get();
    if (!body || !spawn) return;
    ResetVelocity();
    body->SetPositionAndRotation(spawn->GetTransform().Position(), spawn->GetTransform().Rotation());
    PlayerCar::Of(GetRuntime()).Placed.Raise();
}

void CarFlip::Flip() {
    VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get();
    if (!car) return;
    Transform& t = car->GetTransform();
    // A hair of tolerance: a car exactly on its side reads ±1e-8, and on its side it stays.
    constexpr float RoundingSlack = 1e-5f;
    if (Vector3::Dot(t.Up(), Vector3::Down()) <= _flipMagnitude + RoundingSlack) return;
    if (RigidBody* body = car->GetComponent<RigidBody>())
        body->SetPositionAndRotation(body->Position(), Quaternion::Identity());
    else
        t.SetRotation(Quaternion::Identity());
}

} // namespace Vordane
