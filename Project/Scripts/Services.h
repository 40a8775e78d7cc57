#pragma once
// The platform services the game's components reach without a reference chain: the settings store
// and the input state of the running game, installed by the app on the runtime, and the control
// layout the app chose for it.
#include "Vehicle/InputSystem.h"

namespace Platform {
class Input;
class PrefsStore;
class Runtime;
} // namespace Platform

namespace Vordane {

// The runtime's settings store; a component passes its own runtime. Without one installed, the first
// call logs an error (which fails a test) and the calls get a store of that runtime that is never
// written anywhere: a missing store is a fault to fix, not a way to run.
Platform::PrefsStore& Prefs(const Platform::Runtime& runtime);
// The runtime's input; an idle one (nothing pressed) when none is installed.
Platform::Input& GameInput(const Platform::Runtime& runtime);

// The on-screen control layout the driving scenes build (the desktop default is the keyboard; the
// app's --controls picks a touch layout). The runtime's own, set before scenes are loaded.
CustomMobileInputType ControlLayout(const Platform::Runtime& runtime);
void SetControlLayout(Platform::Runtime& runtime, CustomMobileInputType layout);
// The keyboard layout drives through the touch pedals' operations (reverse on Down) unless the
// classic keyboard is chosen: throttle on Up only, Down lifts off.
bool ClassicKeyboard(const Platform::Runtime& runtime);
void SetClassicKeyboard(Platform::Runtime& runtime, bool classic);

// How busy the city's traffic is, as a share of its designed density (0: empty streets, 1: as
// designed, up to 2). The app's --traffic sets it; tests of the car alone use 0.
float TrafficLevel(const Platform::Runtime& runtime);
void SetTrafficLevel(Platform::Runtime& runtime, float level);

} // namespace Vordane
