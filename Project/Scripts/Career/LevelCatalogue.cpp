/*
 * Serves the list put in with Use, or the built-in career levels while there is none, and works
 * out which level follows another.
 */
#include "Scripts/Career/LevelCatalogue.h"

#include "platform/core/Runtime.h"

namespace Vordane::Game {

LevelCatalogue& LevelCatalogue::Of(const Platform::Runtime& runtime) { return runtime.State<LevelCatalogue>(); }

const std::vector<LevelSpec>& LevelCatalogue::Levels() const { return levels_ ? *levels_ : CareerLevels(); }

int LevelCatalogue::Next(int index) const {
    // A negative index, meaning no level yet, leads to the first.
    if (index < 0) return 0;
    return index + 1 < Count() ? index + 1 : -1;
}

} // namespace Vordane::Game
