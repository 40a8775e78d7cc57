#pragma once
// The career in the city: every level of the levels file built (inactive) in the car park and the
// streets round it, with its judge, chain of gates and bays, obstacles and spawn point, each checked
// against the city as it is built (a level that does not fit is logged and keeps its index); the level
// screen. The level set-up's object must be created before the car spawner's (it runs first, so that
// exactly one car is spawned); this fills it in.
#include <memory>
#include <vector>

#include "Scripts/Data/LevelsData.h"
#include "platform/core/Runtime.h"

namespace Platform {
class GameObject;
class Scene;
struct CityLayout;
} // namespace Platform

namespace Platform::Ui {
class NavigationMark;
}

namespace Vordane::Game {
class Autopilot;
class LevelsSetup;
}

namespace Vordane {

// `levelsGroup` is the city's levels-mode canvas; `drivingControls` the on-screen controls the judge
// hides at the end; `hidden` objects in the way of the levels (switched off while a level plays).
void BuildCareerLevels(Game::LevelsSetup& setup, const Platform::CityLayout& city, Platform::GameObject& levelsGroup,
                       Platform::GameObject* drivingScreen, Platform::GameObject* drivingControls, const std::vector<Platform::GameObject*>& hidden,
                       const std::vector<LevelSpec>& levels, Game::Autopilot* autopilot = nullptr,
                       Platform::Ui::NavigationMark* garageBack = nullptr);

} // namespace Vordane
