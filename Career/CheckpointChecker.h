#pragma once
// Base of the checkpoints a CheckpointManager chains: each raises CheckpointPassed when it counts as taken.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class CheckpointChecker : public Platform::Component {
public:
    Platform::Event<> CheckpointPassed;

    void FireCheckpointPassed() {
        if (CheckpointPassed.Count() > 0) CheckpointPassed.Raise();
    }

protected:
    CheckpointChecker() = default;
};
