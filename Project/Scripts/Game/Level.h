#pragma once
// One career level in the city: its judge, its chain of checkpoints, where the car starts and the
// level's time limit. The level set-up activates it, hands it the spawned car and the countdown; the
// car's first landing starts the countdown, and "GO!" starts the judge.
#include "Career/CheckpointManager.h"
#include "Career/LevelParkingData.h"
#include "Career/ParkingManager.h"
#include "Scripts/Game/CheckpointsCounterPresenter.h"
#include "Scripts/Game/LevelCountdown.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Vordane::Game {

class Level : public Platform::Component {
public:
    Platform::Ref<ParkingManager> _parkingManager;
    Platform::Ref<CheckpointManager> _checkpointManager;
    Platform::Ref<Platform::GameObject> _carSpawnPoint;
    LevelParkingData _levelData;

    Platform::GameObject* CarSpawnPoint() const { return _carSpawnPoint.Get(); }
    ParkingManager* Judge() const { return _parkingManager.Get(); }
    CheckpointManager* Chain() const { return _checkpointManager.Get(); }
    VehicleController2017* Car() const { return _car.Get(); }

    void Initialize(CheckpointsCounterPresenter* counterPresenter, LevelCountdown* countdown);
    void SetSpawnedCar(VehicleController2017* car);

    void OnDestroy() override {
        _landed.Disconnect();
        _countdownFinished.Disconnect();
    }

private:
    void OnLandedOnGround();
    void OnInitialCountdownFinished();

    Platform::Ref<LevelCountdown> _countdown;
    Platform::Ref<VehicleController2017> _car;
    Platform::Connection _landed, _countdownFinished;
};

} // namespace Vordane::Game
