/*
 * Shows the level's reward and keeps account of how much of it has been paid. SetMoney starts the
 * account with the base amount already counted as paid; PlayDoubleAdd requests a video, and the
 * OnFreeRewardFinished event leads to DoubleMoney, which books the second payment. The skip,
 * collect and continue buttons all end in Pay, which settles once and closes the way to doubling.
 */
#include "Scripts/Game/UI/LevelStatus/RewardPopUp.h"

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Career/ActiveLevel.h"
#include "Scripts/Career/CareerRecord.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/UI/ShownValues.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"

namespace Vordane::Game {

using namespace Platform;
using Analytics::AnalyticsEvents;
using Analytics::MultipleEventButtons;

void RewardPopUp::Start() {
    _freeReward = Menu::MenuUIEvents::OnFreeRewardFinished.Connect(this, &RewardPopUp::DoubleMoney);
    _currentLevel = ActiveLevel::Of(GetRuntime()).index;
}

void RewardPopUp::SetMoney(const LevelResult& result) {
    _currentLevel = result.index;
    _baseMoney = result.reward.level;
    _paid = _baseMoney; // with the level's record, as it was won
    Log::Info("Level: " + std::to_string(_currentLevel) + ", earn: " + std::to_string(_baseMoney));
    SetTouchMoney(1.0f);
}

// 2: the doubled reward; anything else: the reward as the level's result gave it.
void RewardPopUp::SetTouchMoney(float multiplier) {
    _totalMoney = multiplier >= 2.0f ? _baseMoney * 2 : _baseMoney;
    if (Ui::Label* label = _touchMoneyText.Get()) label->SetText(DollarsText(_totalMoney));
}

void RewardPopUp::PlayDoubleAdd() {
    if (_settled || _doubled) return;
    AnalyticsEvents::SendMultipleEventButtonClicked(_currentLevel, MultipleEventButtons::DoubleMoney);
    Ads::AdInitializator* ads = Ads::AdInitializator::Of(GetRuntime());
    if (!ads) {
        Log::Warning("RewardPopUp: no ad service; the reward stays single");
        return;
    }
    // Set before the call because DoubleMoney ignores a finished video that was not requested,
    // even one announced while ShowRewarded is still running.
    _doubleRequested = true;
    ads->ShowRewarded(_baseMoney); // paid by the ad service once watched
}

void RewardPopUp::DoubleMoney() {
    // Only the video this pop-up asked for, and only once.
    if (!_doubleRequested || _doubled || _settled) return;
    _doubleRequested = false;
    _doubled = true;
    // Only booked here, since the ad service makes the payment; without this line Pay would add
    // the same dollars again.
    _paid += _baseMoney;
    SetTouchMoney(2.0f);
    if (GameObject* buttons = _rewardButtons.Get()) buttons->SetActive(false);
    if (GameObject* collect = _collectButton.Get()) collect->SetActive(true);
}

void RewardPopUp::Pay() {
    if (_settled) return;
    _settled = true;
    // With a base of 100 the rest is 100 - 100 = 0, and after DoubleMoney 200 - 200 = 0. Something
    // is left to pay only if SetTouchMoney raised the total by itself.
    const int rest = _totalMoney - _paid;
    if (rest > 0) {
        if (Menu::Wallet* wallet = Menu::Wallet::Of(GetRuntime()))
            wallet->AddDollars(rest);
        else
            Log::Error("RewardPopUp: no wallet; the reward of " + std::to_string(rest) + " dollars is not paid");
    }
    _paid = _totalMoney;
}

void RewardPopUp::SkipDoubleReward() {
    AnalyticsEvents::SendMultipleEventButtonClicked(_currentLevel, MultipleEventButtons::NoThanks);
    Pay();
}

void RewardPopUp::SendMoney() { Pay(); }

void RewardPopUp::ContinueRacing() {
    AnalyticsEvents::SendMultipleEventButtonClicked(_currentLevel, MultipleEventButtons::ContinueRace);
    Pay();
    const CareerRecord record(GetRuntime());
    if (record.Advance(_currentLevel)) _currentLevel = record.LevelToPlay();
}

} // namespace Vordane::Game
