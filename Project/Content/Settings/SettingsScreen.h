#pragma once
// The SETTINGS window: SOUND, ENGINE and EFFECTS (volume sliders), CONTROLS (keyboard, classic,
// wheel, arrows) and TRAFFIC (light, normal, busy), with BACK. It is a dialog on a canvas of its own
// ("SettingsWindow"), so it takes the keys while open. Named objects for scripts: "MasterVolumeSlider",
// "EngineVolumeSlider", "EffectsVolumeSlider" (and their "...Text" read-outs),
// "ControlsKeyboardButton", "ControlsClassicButton", "ControlsWheelButton", "ControlsArrowsButton",
// "TrafficLightButton", "TrafficNormalButton", "TrafficBusyButton", "SettingsBackButton".
#include "platform/math/Vector2.h"

namespace Platform {
class GameObject;
class Scene;
} // namespace Platform
namespace Platform::Ui {
class Button;
}

namespace Vordane {
namespace Settings {
class SettingsWindow;
}

// Built hidden. `inLevel`: the layout and traffic notes say how to have them now (restart the level).
Settings::SettingsWindow& BuildSettingsWindow(Platform::Scene& scene, bool inLevel);
// A SETTINGS button ("SettingsButton") that opens the window; over `cover` when given, which hides
// while the window is open and comes back on BACK.
Platform::Ui::Button& SettingsButton(Platform::GameObject& parent, Settings::SettingsWindow& window,
                                     Platform::GameObject* cover, Platform::Vector2 anchor, Platform::Vector2 position,
                                     Platform::Vector2 size);

} // namespace Vordane
