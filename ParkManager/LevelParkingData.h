#pragma once
// A level's time limit and the references the judge takes from it at set-up.
#include "platform/core/GameObject.h"

namespace Platform {
class MeshRenderer;
}

class CheckpointManager;

struct LevelParkingData {
    int Minutes = 0;
    int Seconds = 0;
    bool TimeLimited = false; // the fields below are read only when true
    Platform::Ref<CheckpointManager> CheckpointsHandler;
    Platform::Ref<Platform::MeshRenderer> ParkingPlace;
};
