/*
 * Advances the career from the active level and then switches scene, to the next level or to the
 * garage.
 */
#include "Scripts/Game/UI/LevelStatus/NextLevelButton.h"

#include "Scripts/Career/ActiveLevel.h"
#include "Scripts/Career/CareerRecord.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneLoader.h"

namespace Vordane::Game {

bool NextLevelButton::IncreaseLevelIndex() {
    return CareerRecord(GetRuntime()).Advance(ActiveLevel::Of(GetRuntime()).index);
}

void NextLevelButton::Press() {
    if (_pressed) return;
    // Set before the work and not cleared here, so one button object advances the career at most
    // once.
    _pressed = true;
    if (IncreaseLevelIndex()) {
        if (Scenes::SceneLoader* loader = Scenes::SceneLoader::Of(GetRuntime())) loader->LoadLevels();
    } else {
        SceneEvents::SendLoadGarage(); // career complete: the garage's levels window says so
    }
}

} // namespace Vordane::Game
