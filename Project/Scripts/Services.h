#pragma once
// The platform services the game's components reach without a reference chain: the settings store
// and the input state of the running game. Installed by the app on the current runtime.
#include "Vehicle/InputSystem.h"

namespace Platform {
class Input;
class PrefsStore;
} // namespace Platform

namespace Vordane {

// Never null: without an installed store (a tool, a test without set-up) an in-memory one is used,
// with an error line, so nothing crashes and nothing pretends to be saved.
Platform::PrefsStore& Prefs();
Platform::Input& GameInput();

// The on-screen control layout the driving scenes build (the desktop default is the keyboard; the
// app's --controls picks a touch layout). Process-wide, set before scenes are loaded.
CustomMobileInputType ControlLayout();
void SetControlLayout(CustomMobileInputType layout);

} // namespace Vordane
