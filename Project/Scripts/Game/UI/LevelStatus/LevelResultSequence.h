#pragma once
// The result pop-ups of a level, in their order, owned in one place: at the level's end each gets the
// judge's result; after a finish the status headline shows (the judge opens it), after its wait the
// reward, and once the reward is settled (no thanks, or collect after the doubling video) the
// statistics of a finish in time or of a finish out of time. A level failed by collisions shows its
// statistics at once (the judge opens them). No pop-up opens another.
#include "Career/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Vordane::Game {

class FailedLevelStatsPopUp;
class FinishedLevelStatsPopUp;
class LevelsSetup;
class LevelStatusPopUp;
class RewardPopUp;

class LevelResultSequence : public Platform::Component {
public:
    Platform::Ref<LevelsSetup> setup; // for the active level's judge
    Platform::Ref<LevelStatusPopUp> status;
    Platform::Ref<RewardPopUp> reward;
    Platform::Ref<FinishedLevelStatsPopUp> finishedStats;
    Platform::Ref<FailedLevelStatsPopUp> failedStats;

    // The status headline's wait is over: the reward.
    void StatusDone();
    // The reward pop-up's buttons.
    void DoubleReward();
    void NoThanks();
    void Collect();

    void Start() override;
    void OnDestroy() override { _ended.Disconnect(); }

private:
    void Ended(const LevelResult& result);
    void ToStatistics();

    LevelResult _result;
    Platform::Connection _ended;
};

} // namespace Vordane::Game
