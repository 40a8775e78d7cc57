#pragma once
// The garage's reward track: a one-off car reward, then a daily streak of tiles with a take button.
// A step becomes claimable when the shared reward count-down reports ready; a claim pays once (one
// store transaction: the payment, the claim and the restarted count-down) and restarts the count-down.
//
// A ready report moves the streak on by one day only when the day before was claimed
// ("DailyRewardPending" remembers an unclaimed day), so entering the garage again, or a clock set
// forward by a week, makes the reward ready once and never skips a tile.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Saves/SaveKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WiredEvent.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

namespace Platform::Ui {
class Button;
class Image;
class Label;
} // namespace Platform::Ui

namespace Vordane::Menu::DailyReward {

class RewardCountdown;

enum class RewardState { Active = 0, Current = 1, Locked = 2 };

// A picture and the tint it is drawn in.
struct RewardLook {
    Platform::Ui::Sprite sprite;
    Platform::Color color = Platform::Color::White();
};

// The tiles' shared look.
struct RewardData {
    RewardLook LockedReward, ActiveReward, UnlockedReward;
    RewardLook DefaultBackground, ActiveBackground, LockedBackground;
    Platform::Ui::Sprite Selection;
    std::string currencySign = " $";
};

// A button that pays a fixed dollar amount once.
class BaseReward : public Platform::Component {
public:
    Platform::Event<> RewardClaimed;

    void SetReward(int claimReward) { Reward = claimReward < 0 ? 0 : claimReward; }
    int GetRewardAmount() const { return Reward; }
    virtual void Initialize(bool isActive);
    void SetState(bool isActive);
    bool IsInteractable() const;
    // The click: pays, locks the button, then raises RewardClaimed. Listeners that store with the
    // payment run inside its transaction.
    void GetReward();

    int Reward = 0;

protected:
    Platform::Ui::Button* RewardButton();

private:
    Platform::Ref<Platform::Ui::Button> _button;
    bool _clickAdded = false;
};

// One day of the streak.
class Reward : public BaseReward {
public:
    const RewardData* _rewardData = nullptr;
    Platform::Ref<Platform::Ui::Image> _foreground, _background, _selection;
    Platform::Ref<Platform::Ui::Label> _dayText, _rewardText;
    Platform::Color _activeRewardColor{1.0f, 0.82f, 0.3f};
    Platform::Color _defaultColor = Platform::Color::White();
    RewardState state = RewardState::Active;

    void Start() override;
    void SetRewardState(RewardState value);
    void SetSelectionActive(bool active);

private:
    void Apply();
    bool _started = false;
};

// The streak: its tiles, the take button and the count-down that gates each claim.
class DailyReward : public Platform::Component {
public:
    static constexpr std::string_view StreakPrefName = DailyRewardStreakKey;
    static constexpr std::string_view PendingPrefName = DailyRewardPendingKey;

    Platform::Ref<Platform::GameObject> _rewardPanel;
    std::vector<Platform::Ref<Reward>> _rewards;
    Platform::Ref<BaseReward> _takeButton;
    Platform::Ref<RewardCountdown> _rewardCountdown;

    // Called by the track only.
    void Init();
    bool IsReady() const;
    void HidePopup();
    int ActiveDayIndex() const { return _activeDayIndex; }
    bool IsInitialized() const { return _initialized; }

    void OnDestroy() override { _connections.Clear(); }

private:
    void UpdateRewardsState();
    void OnRewardReady();
    void OnRewardClaimed();

    int _activeDayIndex = -1;
    bool _initialized = false;
    Platform::ConnectionSet _connections;
};

// The track: step 0 is the car reward, steps 1 .. _rewardsCount the streak; past it the track hides.
class Rewards : public Platform::Component {
public:
    static constexpr std::string_view CurrentRewardKey = Vordane::CurrentRewardKey;

    Platform::WiredEvent<> _carReward;
    Platform::WiredEvent<> _dailyReward;
    int _rewardsCount = 7; // 0..10
    // Shown for step 0 and for the later steps (what the track's picture becomes from step 1 on).
    Platform::Ref<Platform::GameObject> _carRewardView;
    Platform::Ref<Platform::GameObject> _goldView;
    Platform::Ref<DailyReward> _goldReward;
    Platform::Ref<RewardCountdown> _countdown;

    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void IterateReward();
    void ActivateNextReward();
    int CurrentStep() const { return _currentReward; }

private:
    void ShowGold();
    void HideIfDone();

    int _currentReward = 0;
    bool _started = false;
    Platform::ConnectionSet _connections;
};

} // namespace Vordane::Menu::DailyReward
