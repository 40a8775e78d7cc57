#pragma once
// The active career level for --dump-scene, so a script can follow it: a JSON fragment
// `, "level": {...}` with the level index, countdown, clock, checkpoint counter, hits, stars and the
// texts of the result pop-ups; empty outside a level.
#include <string>

namespace Platform {
class Runtime;
}

namespace Vordane::Game {

std::string DumpLevelJson(const Platform::Runtime& runtime);

} // namespace Vordane::Game
