#pragma once
// The customisation menu's buttons and its windows: paint, glass, neon, rims, height and camber.
// Each window opens from the menu (which it hides), moves the camera to its viewpoint and leads back
// to the menu with its own BACK. A window is built when it first opens.
namespace Platform {
class GameObject;
}
namespace Vordane::Menu {
class CarSelection;
}

namespace Vordane {

// `area`: where the windows sit (the garage's safe area); `menu`: the customisation menu's panel.
void BuildCustomiseWindows(Platform::GameObject& area, Platform::GameObject& menu, Menu::CarSelection& roster);

} // namespace Vordane
