/*
 * Takes the level's result, passes it on to the reward pop-up, sets the headline's text and colour
 * from whether the finish was in time, and reports the level. Separately, each enabling starts a
 * timed wait that ends by raising _timeDown.
 */
#include "Scripts/Game/UI/LevelStatus/LevelStatusPopUp.h"

#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Game/UI/LevelStatus/RewardPopUp.h"
#include "platform/ui/Label.h"

namespace Vordane::Game {

using namespace Platform;

void LevelStatusPopUp::Init(const LevelResult& result) {
    _result = result;
    _success = result.inTime;
    if (RewardPopUp* reward = _rewardPopup.Get()) reward->SetMoney(result);
    SetResultColor(_success);
    // Sent whatever _success is, so a finish out of time is reported too.
    SendLevelCompletedEvent();
}

void LevelStatusPopUp::SetResultColor(bool isSuccess) {
    if (Ui::Label* label = _resultText.Get()) {
        label->color = isSuccess ? _successfulColor : _timeRanOutColor;
        label->SetText(isSuccess ? _successText : _timeRanOutText);
    }
}

void LevelStatusPopUp::SendLevelCompletedEvent() {
    // Reported as the level's number (index + 1).
    Analytics::AnalyticsEvents::SendMultipleEventButtonClicked(_result.index + 1,
                                                               Analytics::MultipleEventButtons::LevelCompleted);
}

Routine LevelStatusPopUp::Wait() {
    co_await WaitSeconds(float(_timeToWait));
    _timeDown.Invoke();
}

} // namespace Vordane::Game
