#pragma once
// A level's index, reward and time limit, and the references the judge takes from it at set-up.
#include "platform/core/GameObject.h"

namespace Platform {
class MeshRenderer;
}

class CheckpointManager;

struct LevelParkingData {
    int LevelIndex = 0;
    int Reward = 0;             // dollars for a finish in time
    int CleanDrivingMultiplier = 1;
    int Minutes = 0;
    int Seconds = 0;
    bool TimeLimited = false; // the fields below are read only when true
    Platform::Ref<CheckpointManager> CheckpointsHandler;
    Platform::Ref<Platform::MeshRenderer> ParkingPlace;
};
