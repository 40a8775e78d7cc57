/*
 * Picks the saved level, prepares the scene for it and connects its judge to the career record,
 * all inside OnCreate. The order matters: the level is validated first, then the spawn point is
 * set, the car spawned and handed to the level, and the level initialised. ActiveLevel and
 * ActiveIndex take their values on the way, and OnDestroy undoes the connections and the runtime's
 * index.
 */
#include "Scripts/Game/LevelsSetup.h"

#include "Saves/SaveKeys.h"
#include "Career/ParkingManager.h"
#include "Scripts/Career/ActiveLevel.h"
#include "Scripts/Career/CareerRecord.h"
#include "Scripts/Game/InstantiateCar.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Services.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Game {

using namespace Platform;

bool LevelsSetup::IsLevelsMode() const {
    // An absent key reads as empty text, which does not count as the levels mode.
    return Prefs(GetRuntime()).GetString(CurrentSceneKey, "").find("Levels") != std::string::npos;
}

void LevelsSetup::OnCreate() {
    ActiveLevel::Of(GetRuntime()).index = -1;
    if (!IsLevelsMode()) return;
    const CareerRecord record(GetRuntime());
    int id = record.LevelToPlay();
    Log::Info("got level" + std::to_string(id));
    // The sign is tested before the cast, since a negative id would become a huge index. An empty
    // slot in the list also falls back: with 12 levels, a saved 12 plays level 0.
    if (id < 0 || size_t(id) >= _levels.size() || !_levels[size_t(id)].Get()) {
        Log::Warning("LevelsSetup: no level " + std::to_string(id) + " among " + std::to_string(_levels.size()) +
                     "; playing level 0");
        id = 0;
    }
    // Stored as played, so the levels window and the next level go on from this one.
    record.SetLevelToPlay(id);
    ActiveLevel::Of(GetRuntime()).index = id;
    // Level 0 may itself be absent when the list is empty, so the list is checked before it is
    // indexed.
    Level* level = _levels.empty() ? nullptr : _levels[size_t(id)].Get();
    InstantiateCar* spawner = _carSpawner.Get();
    if (!level || !spawner) {
        Log::Error("LevelsSetup: no level or no car spawner in the scene; nothing to play");
        return;
    }
    // Has to come before SpawnCar below, which takes no position of its own.
    if (GameObject* spawn = level->CarSpawnPoint()) spawner->SetSpawnTransform(*spawn);
    for (auto& hidden : _hiddenDuringLevels)
        if (GameObject* go = hidden.Get()) go->SetActive(false);
    level->GetGameObject().SetActive(true);
    if (GameObject* screen = _levelScreen.Get()) screen->SetActive(true);
    _activeLevel = level;
    _activeIndex = id;
    level->SetSpawnedCar(spawner->SpawnCar());
    level->Initialize(_checkpointsPresenter.Get(), _startingCountdown.Get());
    if (ParkingManager* judge = level->Judge()) {
        const Runtime* runtime = &GetRuntime();
        // The lambdas hold just the runtime's pointer and build a fresh CareerRecord for each
        // event, because a local record would be gone by then.
        _judgeEvents.Add(judge->LevelEnded.Connect([runtime](const LevelResult& result) { CareerRecord(*runtime).Ended(result); }));
        _judgeEvents.Add(judge->CollisionCounted.Connect([runtime](int, int) { CareerRecord(*runtime).CollisionCounted(); }));
    }
}

void LevelsSetup::OnDestroy() {
    _judgeEvents.Clear();
    ActiveLevel::Of(GetRuntime()).index = -1;
}

} // namespace Vordane::Game
