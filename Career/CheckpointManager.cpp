/*
 * Advances through a list of checkpoints with one armed at a time. The armed one's event calls
 * NextCheckpoint, which moves the index and then either arms the following entry or raises
 * FinishPassed. After each step the indicators are aimed afresh at what Current() returns.
 */
#include "Career/CheckpointManager.h"

#include "Career/FlashLight.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/SoundFactory.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Runtime.h"

using namespace Platform;

CheckpointChecker* CheckpointManager::Current() const {
    return CheckpointsRemains() ? _checkpoints[size_t(_currentCheckpoint)].Get() : nullptr;
}

void CheckpointManager::Start() { StartRoutine(Begin()); }

Routine CheckpointManager::Begin() {
    // Starts at 1 because the first entry is switched on just below.
    for (size_t i = 1; i < _checkpoints.size(); ++i)
        if (CheckpointChecker* c = _checkpoints[i].Get()) c->GetGameObject().SetActive(false);
    if (CheckpointChecker* first = Current()) ActivateCheckpoint(*first);
    co_await EndOfFrame();
    if (VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get()) _flashLight = car->GetComponent<FlashLight>();
    AimIndicators();
}

void CheckpointManager::ActivateCheckpoint(CheckpointChecker& checkpoint) {
    checkpoint.GetGameObject().SetActive(true);
    _current = checkpoint.CheckpointPassed.Connect(this, &CheckpointManager::NextCheckpoint);
}

void CheckpointManager::NextCheckpoint() {
    // Dropped before the index moves, so a checkpoint that fires again cannot advance the chain
    // twice.
    _current.Disconnect();
    ++_currentCheckpoint;
    // A chain of three raises 1, 2, 3, the last just before FinishPassed.
    CheckpointPassed.Raise(_currentCheckpoint);
    if (CheckpointsRemains()) {
        _checkpointPassed.Invoke();
        SoundFactory::Play(GetRuntime(), passSound);
        if (CheckpointChecker* next = Current()) ActivateCheckpoint(*next);
        AimIndicators();
    } else {
        if (FlashLight* lights = _flashLight.Get()) lights->SetTarget(nullptr);
        FinishPassed.Raise();
    }
}

void CheckpointManager::AimIndicators() {
    FlashLight* lights = _flashLight.Get();
    CheckpointChecker* target = Current();
    if (lights) lights->SetTarget(target ? &target->GetGameObject() : nullptr);
}
