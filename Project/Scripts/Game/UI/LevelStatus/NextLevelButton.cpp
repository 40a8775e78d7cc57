#include "Scripts/Game/UI/LevelStatus/NextLevelButton.h"

#include "Scripts/Career/ActiveLevel.h"
#include "Scripts/Career/CareerRecord.h"

namespace Vordane::Game {

bool NextLevelButton::IncreaseLevelIndex() {
    return CareerRecord(GetRuntime()).Advance(ActiveLevel::Of(GetRuntime()).index);
}

} // namespace Vordane::Game
