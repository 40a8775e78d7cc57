#pragma once
// Sets up what the game runs on (log, data folder, settings store, clocks, input, scenes) and runs
// the frame loop, headless at a fixed step or in real time.
#include <iosfwd>
#include <string_view>

#include "app/Options.h"

namespace Vordane::App {

// Returns the process exit code. Dumps go to `out`.
int RunGame(const Options& options, std::ostream& out);

// One log line: how long after the process started the first frame of `scene` was done.
void LogFirstFrame(std::string_view scene);

} // namespace Vordane::App
