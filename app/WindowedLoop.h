#pragma once
// The windowed game loop: a resizable SDL window with a GL ES 3 context, the renderer installed on
// the runtime, SDL events fed to the input (a game controller through the game's pad axes), and
// Runtime::RunFrame() on real time until the game or the player quits. Losing focus or minimising
// pauses the runtime (no frames run while paused).
#include "app/Options.h"

namespace Platform {
class Clock;
class Input;
class Runtime;
} // namespace Platform

namespace Vordane::App {

class InputScript;

// Returns the process exit code: 0 after a normal quit or a saved screenshot, 1 when there is no
// window or GL context to run in, or the screenshot cannot be written. The script's times are read
// on `clock`, the runtime's.
int RunWindowed(const Options& options, const Platform::Clock& clock, Platform::Runtime& runtime,
                Platform::Input& input, InputScript& script);

} // namespace Vordane::App
