/*
 * Works out career order from level indices alone, asking the levels table for its size on every
 * call.
 */
#include "Scripts/Game/CareerProgress.h"

#include "Scripts/Data/LevelsData.h"

namespace Vordane::Game {

int CareerLevelCount() { return int(CareerLevels().size()); }

// With 10 levels, 8 gives 9 and 9 gives -1; a negative index gives 0.
int NextLevelIndex(int levelIndex) {
    if (levelIndex < 0) return 0;
    return levelIndex + 1 < CareerLevelCount() ? levelIndex + 1 : -1;
}

} // namespace Vordane::Game
