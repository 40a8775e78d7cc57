/*
 * Works out a level's reward, offers to double it through a rewarded video and settles what is
 * still owed. SetMoney fixes the base amount; the button operations then either request the video
 * or go through Pay. _paid records what the wallet has already received, so Pay sends only the
 * difference from _totalMoney. Once _settled is set, neither a second payment nor a doubling gets
 * through.
 */
#include "Scripts/Game/UI/LevelStatus/RewardPopUp.h"

#include "Gameplay/SaveKeys.h"
#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Game/CareerProgress.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Services.h"
#include "Scripts/Wallet/CurrencyEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"

namespace Vordane::Game {

using namespace Platform;
using Analytics::AnalyticsEvents;
using Analytics::MultipleEventButtons;

void RewardPopUp::Start() {
    _freeReward = Menu::MenuUIEvents::OnFreeRewardFinished.Connect(this, &RewardPopUp::DoubleMoney);
    _currentLevel = Prefs().GetInt(LevelIdKey, 0);
    Log::Info("Start current level is: " + std::to_string(_currentLevel));
}

// Reads the level again instead of relying on Start, so the amount is right even when this is
// called first.
void RewardPopUp::SetMoney(bool success) {
    _currentLevel = Prefs().GetInt(LevelIdKey, 0);
    SetTouchMoney(success ? 1.0f : 0.5f);
}

void RewardPopUp::SetTouchMoney(float multiplier) {
    int reward = 0;
    if (_currentLevel >= 0 && size_t(_currentLevel) < _levelsReward.size()) {
        reward = _levelsReward[size_t(_currentLevel)];
    } else {
        Log::Warning("RewardPopUp: level " + std::to_string(_currentLevel) + " has no reward; it pays 0");
    }
    Log::Info("Level: " + std::to_string(_currentLevel) + ", earn: " + std::to_string(reward));
    // Doubling starts from the stored base, not from the table, so a halved reward doubles its
    // rounded value: 125 becomes 62, then 124. SetMoney must have run before this.
    if (multiplier >= 2.0f) {
        _totalMoney = _baseMoney * 2;
    } else {
        // Whole dollars: a half of an odd reward rounds down.
        _baseMoney = int(double(reward) * double(multiplier));
        _totalMoney = _baseMoney;
    }
    if (Ui::Label* label = _touchMoneyText.Get()) label->SetText(std::to_string(_totalMoney));
}

void RewardPopUp::PlayDoubleAdd() {
    if (_settled || _doubled) return;
    AnalyticsEvents::SendMultipleEventButtonClicked(_currentLevel, MultipleEventButtons::DoubleMoney);
    GameObject* transition = GetRuntime().Find("SceneTransition");
    Ads::AdInitializator* ads = transition ? transition->GetComponent<Ads::AdInitializator>() : nullptr;
    if (!ads) {
        Log::Warning("RewardPopUp: no ad service; the reward stays single");
        return;
    }
    // Set before the call, so DoubleMoney accepts the finished event even if it is raised while
    // ShowRewarded is still running.
    _doubleRequested = true;
    ads->ShowRewarded(_baseMoney); // paid by the ad service once watched
}

void RewardPopUp::DoubleMoney() {
    // Only the video this pop-up asked for, and only once.
    if (!_doubleRequested || _doubled || _settled) return;
    _doubleRequested = false;
    _doubled = true;
    // The ad service has paid the base amount, so it counts as paid here: with a base of 62 the
    // label shows 124 and Pay later sends the other 62.
    _paid += _baseMoney;
    SetTouchMoney(2.0f);
    if (GameObject* buttons = _rewardButtons.Get()) buttons->SetActive(false);
    if (GameObject* collect = _collectButton.Get()) collect->SetActive(true);
}

void RewardPopUp::Pay() {
    if (_settled) return;
    // Set before the event is sent, so a listener that leads back into Pay cannot pay twice.
    _settled = true;
    const int rest = _totalMoney - _paid;
    if (rest > 0) Menu::CurrencyEvents::SendDollarsAdded(rest);
    _paid = _totalMoney;
}

void RewardPopUp::SkipDoubleReward() {
    AnalyticsEvents::SendMultipleEventButtonClicked(_currentLevel, MultipleEventButtons::NoThanks);
    Pay();
}

void RewardPopUp::SendMoney() { Pay(); }

// The click is reported and the money settled while _currentLevel is still the level just played;
// only then does the index move on. After the last level the saved index stays as it is and only
// careerComplete is set.
void RewardPopUp::ContinueRacing() {
    AnalyticsEvents::SendMultipleEventButtonClicked(_currentLevel, MultipleEventButtons::ContinueRace);
    Pay();
    const int next = NextLevelIndex(_currentLevel);
    if (next < 0) {
        CareerReturn::Of(GetRuntime()).careerComplete = true;
        Log::Info("Level: career complete");
        return;
    }
    _currentLevel = next;
    Log::Info("Level: " + std::to_string(_currentLevel));
    Prefs().SetInt(LevelIdKey, _currentLevel);
}

} // namespace Vordane::Game
