#pragma once
// The level's money reward, as the level's result gives it: the full reward after a finish in time,
// half (rounded down to whole dollars) after a finish out of time, already paid with the level's
// record when it was won. The double button plays a rewarded video through the ad service, which pays
// the shown amount once more when it is watched; the pop-up then shows twice the amount. What it shows
// is what the wallet got, once, whatever button ends it (or none).
#include "Career/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Game {

class RewardPopUp : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> _touchMoneyText;
    Platform::Ref<Platform::GameObject> _rewardButtons; // double and no-thanks
    Platform::Ref<Platform::GameObject> _collectButton; // shown once the reward is doubled

    void SetMoney(const LevelResult& result);
    void SetTouchMoney(float multiplier);
    void DoubleMoney();

    // Button operations.
    void PlayDoubleAdd();
    void SkipDoubleReward();
    void ContinueRacing();
    void SendMoney();

    int TotalMoney() const { return _totalMoney; }
    int Paid() const { return _paid; }   // by this pop-up and by the ad service for it
    bool Settled() const { return _settled; }

    void Start() override;
    void OnDestroy() override { _freeReward.Disconnect(); }

private:
    void Pay();

    int _currentLevel = 0;
    int _baseMoney = 0;   // the amount before doubling (full or half reward)
    int _totalMoney = 0;  // what the label shows
    int _paid = 0;
    bool _doubleRequested = false;
    bool _doubled = false;
    bool _settled = false;
    Platform::Connection _freeReward;
};

} // namespace Vordane::Game
