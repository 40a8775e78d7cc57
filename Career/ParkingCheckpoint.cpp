/*
 * Adds up the holding volumes of a bay from their true and false reports and fires when the sum
 * matches the number connected.
 */
#include "Career/ParkingCheckpoint.h"

void ParkingCheckpoint::OnCreate() {
    _triggersAmount = 0;
    for (auto& t : _triggers)
        if (ParkingTrigger* trigger = t.Get()) {
            // Counts live references alone, since an empty slot could never report and the total
            // would stay out of reach.
            ++_triggersAmount;
            _connections.Add(trigger->Triggered.Connect(this, &ParkingCheckpoint::OnTriggered));
        }
    for (auto& t : _frontBackTriggers)
        if (TriggerFrontBack* trigger = t.Get()) {
            ++_triggersAmount;
            _connections.Add(trigger->Triggered.Connect(this, &ParkingCheckpoint::OnTriggered));
        }
}

void ParkingCheckpoint::OnTriggered(bool isStaying) {
    _triggeredTriggers += isStaying ? 1 : -1;
    if (_triggersAmount > 0 && _triggeredTriggers == _triggersAmount) FireCheckpointPassed();
}
