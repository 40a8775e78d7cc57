#pragma once
// The platform services the game's components reach without a reference chain: the settings store
// and the input state of the running game. Installed by the app on the current runtime.
namespace Platform {
class Input;
class PrefsStore;
} // namespace Platform

namespace Vordane {

// Never null: without an installed store (a tool, a test without set-up) an in-memory one is used,
// with an error line, so nothing crashes and nothing pretends to be saved.
Platform::PrefsStore& Prefs();
Platform::Input& GameInput();

} // namespace Vordane
