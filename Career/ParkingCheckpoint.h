#pragma once
// A parking bay: taken whenever all of its volumes hold the car at once. It fires again each time the
// count comes back to the total; the chain listens only to its current checkpoint.
#include <vector>

#include "Career/CheckpointChecker.h"
#include "Career/ParkingTrigger.h"
#include "platform/core/GameObject.h"

class ParkingCheckpoint : public CheckpointChecker {
public:
    std::vector<Platform::Ref<ParkingTrigger>> _triggers;
    std::vector<Platform::Ref<TriggerFrontBack>> _frontBackTriggers;

    int TriggersAmount() const { return _triggersAmount; }
    int TriggeredTriggers() const { return _triggeredTriggers; }

    void OnCreate() override;
    void OnDestroy() override { _connections.Clear(); }

private:
    void OnTriggered(bool isStaying);

    int _triggersAmount = 0;
    int _triggeredTriggers = 0;
    Platform::ConnectionSet _connections;
};
