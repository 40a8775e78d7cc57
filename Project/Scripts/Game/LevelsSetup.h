#pragma once
// Starts the career level saved under "LevelID" when the city opens in the levels mode: the spawner
// puts the chosen car at the level's spawn point, the level's judge holds it, and the counter shows 0.
// Created before the spawner, so the spawner's own start spawns nothing. In every other mode it does
// nothing at all. A "LevelID" with no level plays level 0 (and says so), with "LevelID" set to 0. The
// level played is the runtime's ActiveLevel from then on, and its judge's ends and collisions go to the
// career record.
#include <string>
#include <vector>

#include "Scripts/Game/Level.h"
#include "Scripts/Game/CheckpointsCounterPresenter.h"
#include "Scripts/Game/LevelCountdown.h"
#include "Scripts/Game/InstantiateCar.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Vordane::Game {

class LevelsSetup : public Platform::Component {
public:
    static constexpr const char* ModeName = "CurrentScene";
    static constexpr const char* LevelId = "LevelID";

    Platform::Ref<LevelCountdown> _startingCountdown;
    std::vector<Platform::Ref<Level>> _levels;
    Platform::Ref<InstantiateCar> _carSpawner;
    Platform::Ref<CheckpointsCounterPresenter> _checkpointsPresenter;
    // Scene objects in the way of the levels (the plaza's ramps), switched off while a level plays.
    std::vector<Platform::Ref<Platform::GameObject>> _hiddenDuringLevels;
    Platform::Ref<Platform::GameObject> _levelScreen; // shown once a level is active

    bool IsLevelsMode() const;
    Level* ActiveLevel() const { return _activeLevel.Get(); }
    int ActiveIndex() const { return _activeIndex; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Ref<Level> _activeLevel;
    int _activeIndex = -1;
    Platform::ConnectionSet _judgeEvents;
};

} // namespace Vordane::Game
