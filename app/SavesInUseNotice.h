#pragma once
// The on-screen line a second copy of the game shows: another copy has the data folder, so this one
// plays on what it read and saves nothing.
namespace Platform {
class Runtime;
}

namespace Vordane::App {

// A small banner near the top of the screen, in the persistent scene so it stays across scene
// switches. It takes no pointers. Needs the UI installed on the runtime.
void ShowSavesInUseNotice(Platform::Runtime& runtime);

} // namespace Vordane::App
