#pragma once
// The city's part of the game shell: the scene loader and transition, the wallet, the mode setter
// with one group of objects per mode (career levels, free ride, online), and the button back to the
// garage.
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Platform::Ui {
class NavigationMark;
}

namespace Vordane {

namespace Game {
class ModeSetter;
}

struct CityModeGroups {
    Platform::GameObject* levels = nullptr;
    Platform::GameObject* freeRide = nullptr;
    Platform::GameObject* online = nullptr;
    Platform::Ui::NavigationMark* garageBack = nullptr; // the garage button's Escape mark
    Game::ModeSetter* modes = nullptr;                  // for content of several modes
};

// The groups' roots, for the modes' own content to hang under. The garage button goes on the
// driving screen's canvas.
CityModeGroups BuildCityShell(Platform::Scene& scene, Platform::GameObject& drivingHud);

} // namespace Vordane
