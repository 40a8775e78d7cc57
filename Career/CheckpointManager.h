#pragma once
// A level's chain of checkpoints, taken in order. Only the current one is active; taking it lights the
// next, and taking the last raises FinishPassed (the judge listens). The car's turn indicators, when it
// has them, blink towards the current checkpoint.
#include <string>
#include <vector>

#include "Career/CheckpointChecker.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/WiredEvent.h"

class FlashLight;

class CheckpointManager : public Platform::Component {
public:
    std::vector<Platform::Ref<CheckpointChecker>> _checkpoints;
    Platform::WiredEvent<> _checkpointPassed; // a checkpoint other than the last was taken
    Platform::Event<> FinishPassed;           // the last one was taken (the judge listens)

    Platform::Event<int> CheckpointPassed; // checkpoints taken so far
    // Heard on the sound pool as each checkpoint but the last is taken (the last one is the judge's finish).
    std::string passSound = "Checkpoint";

    int CheckpointsAmount() const { return int(_checkpoints.size()); }
    int CurrentIndex() const { return _currentCheckpoint; }
    bool CheckpointsRemains() const { return _currentCheckpoint < CheckpointsAmount(); }
    // The checkpoint to take next; null once the chain is finished.
    CheckpointChecker* Current() const;

    void NextCheckpoint();
    void ActivateCheckpoint(CheckpointChecker& checkpoint);

    void Start() override;
    void OnDestroy() override { _current.Disconnect(); }

private:
    Platform::Routine Begin();
    void AimIndicators();

    int _currentCheckpoint = 0;
    Platform::Connection _current;
    Platform::Ref<FlashLight> _flashLight;
};
