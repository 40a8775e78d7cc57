#pragma once
// Moves "LevelID" to the next level. Past the last level nothing is stored (no index without a level):
// the career is complete and the garage opens its levels window saying so.
#include "platform/core/Component.h"

namespace Vordane::Game {

class NextLevelButton : public Platform::Component {
public:
    static constexpr int DefaultLevel = 1;
    static constexpr int MaxLevels = 20;

    // True when a next level was stored; false when the career is complete.
    bool IncreaseLevelIndex();
};

} // namespace Vordane::Game
