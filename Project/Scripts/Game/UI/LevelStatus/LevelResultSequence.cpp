/*
 * Moves the player through the result pop-ups by hiding one and showing the next. Ended stores the
 * judge's result and fills both statistics pop-ups in advance; the button handlers later settle
 * the reward and go on to ToStatistics, which chooses between them from the stored result.
 */
#include "Scripts/Game/UI/LevelStatus/LevelResultSequence.h"

#include "Career/ParkingManager.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Scripts/Game/UI/LevelStatus/LevelStatsPopUps.h"
#include "Scripts/Game/UI/LevelStatus/LevelStatusPopUp.h"
#include "Scripts/Game/UI/LevelStatus/RewardPopUp.h"

namespace Vordane::Game {

namespace {
template <class T>
void SetShown(const Platform::Ref<T>& popUp, bool shown) {
    if (T* p = popUp.Get()) p->GetGameObject().SetActive(shown);
}
} // namespace

void LevelResultSequence::Start() {
    const LevelsSetup* levels = setup.Get();
    const Level* level = levels ? levels->ActiveLevel() : nullptr;
    // Looked up once, so LevelsSetup must have its active level before this Start runs; otherwise
    // no result arrives here.
    if (ParkingManager* judge = level ? level->Judge() : nullptr)
        _ended = judge->LevelEnded.Connect(this, &LevelResultSequence::Ended);
}

void LevelResultSequence::Ended(const LevelResult& result) {
    _result = result;
    const LevelsSetup* levels = setup.Get();
    const Level* level = levels ? levels->ActiveLevel() : nullptr;
    const ParkingManager* judge = level ? level->Judge() : nullptr;
    // Without a judge the level is treated as timed.
    if (FinishedLevelStatsPopUp* finished = finishedStats.Get()) finished->Init(result, !judge || judge->timeLimit);
    if (FailedLevelStatsPopUp* failed = failedStats.Get()) failed->Init(result);
}

void LevelResultSequence::StatusDone() {
    SetShown(status, false);
    SetShown(reward, true);
}

void LevelResultSequence::DoubleReward() {
    // The reward pop-up stays open here; Collect is what moves on.
    if (RewardPopUp* p = reward.Get()) p->PlayDoubleAdd();
}

void LevelResultSequence::NoThanks() {
    if (RewardPopUp* p = reward.Get()) p->SkipDoubleReward();
    ToStatistics();
}

void LevelResultSequence::Collect() {
    if (RewardPopUp* p = reward.Get()) p->SendMoney();
    ToStatistics();
}

void LevelResultSequence::ToStatistics() {
    SetShown(reward, false);
    // A finish out of time shows the failed statistics, even though it came through the reward.
    if (_result.inTime)
        SetShown(finishedStats, true);
    else
        SetShown(failedStats, true);
}

} // namespace Vordane::Game
