#pragma once
// The garage's race-type window (career, free ride, online; the career's progress) and its levels
// window (pages of level buttons "LevelButton1".."LevelButton20"). Built on the garage's canvas; both
// start hidden: the play button raises MenuUIEvents::OnTypeOfRaceButtonClicked to open the first.
// Named objects: "TypeOfRaceWindow" ("CareerButton", "FreeRideButton", "OnlineButton",
// "TypeOfRaceBackButton", "CareerProgressText", "CareerPercentText"), "LevelsWindow" ("LevelsStrip",
// "LevelButtonN" with "LevelNumber", "LevelTime", "LevelLock"; "PageLeftButton", "PageRightButton",
// "LevelsBackButton", "CareerCompleteText").
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane::Scenes {
class SceneLoader;
}

namespace Vordane {

void BuildRaceWindows(Platform::Scene& scene, Platform::GameObject& canvas, Scenes::SceneLoader& loader);

} // namespace Vordane
