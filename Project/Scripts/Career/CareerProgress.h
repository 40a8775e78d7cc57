#pragma once
// What the city tells the garage when the player goes on from the last level: there is no next level,
// so the garage opens its levels window saying the career is complete. Runtime state, kept across the
// scene switch and read once.
#include "platform/core/Runtime.h"

namespace Vordane::Game {

struct CareerReturn {
    bool careerComplete = false;

    static CareerReturn& Of(const Platform::Runtime& runtime) { return runtime.State<CareerReturn>(); }
};

} // namespace Vordane::Game
