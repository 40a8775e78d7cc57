/*
 * Links car, countdown and judge through two event connections, each cut by its own handler, so
 * later landings do not restart the countdown. Initialize has to run before the car lands, because
 * the landing is used up even when no countdown is stored yet.
 */
#include "Scripts/Game/Level.h"

#include "Career/ParkingManager.h"
#include "Scripts/Game/CheckpointsCounterPresenter.h"
#include "Scripts/Game/LevelCountdown.h"
#include "Vehicle/VehicleController2017.h"

namespace Vordane::Game {

void Level::SetSpawnedCar(VehicleController2017* car) {
    _car = car;
    // Cuts off the previous car first, so its landing can no longer start the countdown.
    _landed.Disconnect();
    if (car) _landed = car->LandedOnGround.Connect(this, &Level::OnLandedOnGround);
}

void Level::Initialize(CheckpointsCounterPresenter* counterPresenter, LevelCountdown* countdown) {
    _countdown = countdown;
    if (ParkingManager* judge = _parkingManager.Get()) judge->Initialize(_levelData);
    if (counterPresenter)
        if (CheckpointManager* chain = _checkpointManager.Get()) counterPresenter->Init(*chain);
    _countdownFinished.Disconnect();
    if (countdown) _countdownFinished = countdown->CountdownFinished.Connect(this, &Level::OnInitialCountdownFinished);
}

void Level::OnLandedOnGround() {
    _landed.Disconnect();
    if (LevelCountdown* countdown = _countdown.Get()) countdown->StartCountdown();
}

void Level::OnInitialCountdownFinished() {
    _countdownFinished.Disconnect();
    if (ParkingManager* judge = _parkingManager.Get()) judge->StartLevel();
}

} // namespace Vordane::Game
