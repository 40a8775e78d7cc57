#include "Scripts/Game/UI/LevelStatus/NextLevelButton.h"

#include "Gameplay/SaveKeys.h"
#include "Scripts/Game/CareerProgress.h"
#include "Scripts/Services.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Game {

bool NextLevelButton::IncreaseLevelIndex() {
    // The level just played; the level set-up stores it, so the key is there after any level.
    const int current = Prefs().GetInt(LevelIdKey, 0);
    const int next = NextLevelIndex(current);
    if (next < 0) {
        CareerReturn::Of(GetRuntime()).careerComplete = true;
        Platform::Log::Info("NextLevelButton: level " + std::to_string(current) + " is the last; career complete");
        return false;
    }
    Prefs().SetInt(LevelIdKey, next);
    return true;
}

} // namespace Vordane::Game
