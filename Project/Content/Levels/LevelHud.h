#pragma once
// The screen of a career level, on the levels group's canvas: the countdown, the clock, the checkpoint
// counter, the collisions with the stars left (each counted hit flashes at once with the star it
// cost), the distance to the next checkpoint, the pause and restart buttons with their pop-ups, and the
// result chain: level status, then the reward, then the statistics with next level, restart and garage.
// Named objects for scripts: "CountdownText", "LevelTimeText", "CheckpointsText", "CollisionsText",
// "StarsText", "HitText", "GuideDistanceText", "PauseButton", "RestartButton", "LeavePopUp"
// ("LeaveConfirmButton", "LeaveCancelButton"), "RestartPopUp" ("RestartConfirmButton",
// "RestartCancelButton"), "LevelStatusPopUp" ("ResultText"), "RewardPopUp" ("RewardText",
// "DoubleRewardButton", "NoThanksButton", "CollectButton"), "FinishedStatsPopUp", "FailedStatsPopUp",
// "LevelFailedPopUp", "NextLevelButton", "RestartLevelButton", "LevelGarageButton".
#include <vector>

#include "platform/core/GameObject.h"

namespace Platform {
class Scene;
namespace Ui {
class Label;
class NavigationMark;
}
} // namespace Platform

namespace Vordane::Game {
class CheckpointsCounterPresenter;
class LevelsSetup;
class LevelCountdown;
class LevelStatusPopUp;
} // namespace Vordane::Game

namespace Vordane {

struct LevelHudParts {
    Game::LevelCountdown* countdown = nullptr;
    Game::CheckpointsCounterPresenter* counter = nullptr;
    Game::LevelStatusPopUp* status = nullptr;
    Platform::GameObject* failedMenu = nullptr;
    Platform::Ui::Label* timeText = nullptr;
    Platform::Ui::Label* collisionsText = nullptr;
    Platform::GameObject* root = nullptr; // the level screen, shown while a level plays
};

// `rewards` by level index. The read-outs go on `canvas` (the levels group), the pause and restart
// buttons on the driving screen (which takes no focus, so the keys keep driving); the pop-ups are
// canvases of their own. The screen starts hidden; the level set-up shows it.
LevelHudParts BuildLevelHud(Platform::Scene& scene, Platform::GameObject& canvas, Platform::GameObject* drivingScreen,
                            Game::LevelsSetup& setup, Platform::Ui::NavigationMark* garageBack = nullptr);

} // namespace Vordane
