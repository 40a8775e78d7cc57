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
    // The button's press: the next level stored and loaded, or the garage when the career is
    // complete. Only the first press acts: the button stays pressable while the shutter closes and
    // up to the frame the next scene takes over, and a later press must neither advance again nor
    // ask for another switch.
    void Press();
    bool Pressed() const { return _pressed; }

private:
    bool _pressed = false;
};

} // namespace Vordane::Game
