/*
 * Prepares the result screen in one pass through Init: the reward amount, the headline and the
 * analytics report. Separately, enabling the object starts a timed wait that ends by invoking
 * _timeDown.
 */
#include "Scripts/Game/UI/LevelStatus/LevelStatusPopUp.h"

#include "Gameplay/SaveKeys.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Game/UI/LevelStatus/RewardPopUp.h"
#include "Scripts/Services.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"

namespace Vordane::Game {

using namespace Platform;

void LevelStatusPopUp::Init(bool success) {
    _success = success;
    // SetMoney looks up the level itself, so the saved level index must still be that of the level
    // just played.
    if (RewardPopUp* reward = _rewardPopup.Get()) reward->SetMoney(success);
    SetResultColor(success);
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
    Analytics::AnalyticsEvents::SendMultipleEventButtonClicked(Prefs().GetInt(LevelIdKey, 0) + 1,
                                                               Analytics::MultipleEventButtons::LevelCompleted);
}

// Started from OnEnable, so each time the object is enabled the delay begins again from zero.
Routine LevelStatusPopUp::Wait() {
    co_await WaitSeconds(float(_timeToWait));
    _timeDown.Invoke();
}

} // namespace Vordane::Game
