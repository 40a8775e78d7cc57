/*
 * Picks the saved level, prepares the scene around it and hands it the car, the countdown and the
 * counter's presenter, all in OnCreate. The level is recorded as active only once both it and the
 * spawner are known to exist, so ActiveLevel stays null when there is nothing to play.
 */
#include "Scripts/Game/LevelsSetup.h"

#include "Gameplay/SaveKeys.h"
#include "Scripts/Game/InstantiateCar.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Services.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Game {

using namespace Platform;

bool LevelsSetup::IsLevelsMode() const {
    // A substring test, so a longer name such as "CityLevels" would count as well.
    return Prefs().GetString(CurrentSceneKey, "").find("Levels") != std::string::npos;
}

void LevelsSetup::OnCreate() {
    if (!IsLevelsMode()) return;
    PrefsStore& prefs = Prefs();
    int id = prefs.GetInt(LevelIdKey, 0);
    Log::Info("got level" + std::to_string(id));
    if (id < 0 || size_t(id) >= _levels.size() || !_levels[size_t(id)].Get()) {
        Log::Warning("LevelsSetup: no level " + std::to_string(id) + " among " + std::to_string(_levels.size()) +
                     "; playing level 0");
        id = 0;
    }
    // Stored as played, so the judge and the pop-ups read this level whatever their own defaults.
    prefs.SetInt(LevelIdKey, id);
    // Level 0 may itself be missing, so the fallback is checked again here.
    Level* level = _levels.empty() ? nullptr : _levels[size_t(id)].Get();
    InstantiateCar* spawner = _carSpawner.Get();
    if (!level || !spawner) {
        Log::Error("LevelsSetup: no level or no car spawner in the scene; nothing to play");
        return;
    }
    // Has to come before SpawnCar, which reads the spawn point at once.
    if (GameObject* spawn = level->CarSpawnPoint()) spawner->SetSpawnTransform(*spawn);
    for (auto& hidden : _hiddenDuringLevels)
        if (GameObject* go = hidden.Get()) go->SetActive(false);
    level->GetGameObject().SetActive(true);
    if (GameObject* screen = _levelScreen.Get()) screen->SetActive(true);
    _activeLevel = level;
    _activeIndex = id;
    level->SetSpawnedCar(spawner->SpawnCar());
    level->Initialize(_checkpointsPresenter.Get(), _startingCountdown.Get());
}

} // namespace Vordane::Game
