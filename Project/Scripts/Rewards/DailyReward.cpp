/*
 * Runs the garage's rewards from the saved step to the payment. Rewards holds the step and, from
 * step 1 on, initializes DailyReward, which listens to the count-down and to the take button. A
 * ready report advances the day and marks it pending; a click on the take button pays, and the
 * listener then clears the mark and restarts the count-down. The streak must be initialized before
 * the count-down is updated, or it would miss the report.
 */
#include "Scripts/Rewards/DailyReward.h"

#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Rewards/RewardCountdown.h"
#include "Scripts/Rewards/RewardEvents.h"
#include "Scripts/Services.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu::DailyReward {

// --- BaseReward -------------------------------------------------------------------------------

Platform::Ui::Button* BaseReward::RewardButton() {
    // Looked up on first use and kept. IsInteractable reads only the kept reference, so it answers
    // false until something has called this.
    if (!_button.Get()) _button = GetGameObject().GetComponent<Platform::Ui::Button>();
    return _button.Get();
}

void BaseReward::Initialize(bool isActive) {
    // The flag keeps a repeated Initialize from adding a second call, which would pay twice for
    // one click. Without a button it stays false, so a later Initialize can still connect.
    if (Platform::Ui::Button* button = RewardButton(); button && !_clickAdded) {
        button->onClick.AddCall(this, &BaseReward::GetReward);
        _clickAdded = true;
    }
    SetState(isActive);
}

void BaseReward::SetState(bool isActive) {
    if (Platform::Ui::Button* button = RewardButton()) button->SetInteractable(isActive);
}

bool BaseReward::IsInteractable() const {
    const Platform::Ui::Button* button = _button.Get();
    return button && button->interactable;
}

void BaseReward::GetReward() {
    // Opened before the payment and committed after the listeners have run, so what they store
    // belongs to the same transaction as the dollars.
    Platform::PrefsStore::Transaction claim(Prefs(GetRuntime()));
    if (Wallet* wallet = Wallet::Of(GetRuntime()))
        wallet->AddDollars(Reward);
    else
        Platform::Log::Error("reward: no wallet; " + std::to_string(Reward) + " dollars are not paid");
    // Locked before the event is raised: the streak's listener may set the button's state again,
    // and locking afterwards would overwrite its decision.
    SetState(false);
    RewardClaimed.Raise();
    claim.Commit();
}

// --- Reward -----------------------------------------------------------------------------------

void Reward::Start() {
    Initialize(true);
    if (Platform::Ui::Label* text = _rewardText.Get()) {
        const std::string sign = _rewardData ? _rewardData->currencySign : std::string();
        text->SetText(std::to_string(GetRewardAmount()) + sign);
        text->color = _activeRewardColor;
    }
    if (Platform::Ui::Image* selection = _selection.Get(); selection && _rewardData)
        selection->sprite = _rewardData->Selection;
    _started = true;
    // A state set before Start was only stored; it is drawn now, and this also replaces the
    // enabled button and the text colour set above.
    Apply();
}

void Reward::SetRewardState(RewardState value) {
    state = value;
    if (_started) Apply();
}

void Reward::SetSelectionActive(bool active) {
    if (Platform::Ui::Image* selection = _selection.Get()) selection->GetGameObject().SetActive(active);
}

void Reward::Apply() {
    const bool current = state == RewardState::Current;
    if (_rewardData) {
        // The look names don't match the state names: ActiveReward belongs to Current, while the
        // state Active, given to days before the current one, uses UnlockedReward on
        // DefaultBackground.
        const RewardLook& fore = state == RewardState::Active   ? _rewardData->UnlockedReward
                                 : current                      ? _rewardData->ActiveReward
                                                                : _rewardData->LockedReward;
        const RewardLook& back = state == RewardState::Active   ? _rewardData->DefaultBackground
                                 : current                      ? _rewardData->ActiveBackground
                                                                : _rewardData->LockedBackground;
        if (Platform::Ui::Image* f = _foreground.Get()) {
            f->sprite = fore.sprite;
            f->color = fore.color;
        }
        if (Platform::Ui::Image* b = _background.Get()) {
            b->sprite = back.sprite;
            b->color = back.color;
        }
    }
    SetSelectionActive(current);
    if (Platform::Ui::Label* text = _rewardText.Get()) text->color = current ? _activeRewardColor : _defaultColor;
    // Only the current day's tile keeps an interactable button.
    SetState(current);
}

// --- DailyReward ------------------------------------------------------------------------------

void DailyReward::Init() {
    // Both Rewards::Start and ActivateNextReward call this; a second run would connect the
    // listeners twice.
    if (_initialized) return;
    _initialized = true;
    // -1 means that no day has been reached yet, which leaves all tiles locked.
    _activeDayIndex = Prefs(GetRuntime()).GetInt(StreakPrefName, -1);
    if (BaseReward* take = _takeButton.Get()) _connections.Add(take->RewardClaimed.Connect([this] { OnRewardClaimed(); }));
    RewardCountdown* countdown = _rewardCountdown.Get();
    if (countdown) _connections.Add(countdown->RewardReady.Connect([this] { OnRewardReady(); }));
    const bool ready = IsReady();
    if (BaseReward* take = _takeButton.Get()) take->Initialize(ready);
    if (Platform::GameObject* panel = _rewardPanel.Get()) panel->SetActive(ready);
    UpdateRewardsState();
}

bool DailyReward::IsReady() const {
    const RewardCountdown* countdown = _rewardCountdown.Get();
    return countdown && countdown->IsRewardReady();
}

void DailyReward::HidePopup() {
    if (Platform::GameObject* panel = _rewardPanel.Get()) panel->SetActive(false);
}

// With day index 2, tiles 0 and 1 become Active, tile 2 Current and the rest Locked. Past the last
// tile none is Current.
void DailyReward::UpdateRewardsState() {
    for (int i = 0; i < int(_rewards.size()); ++i) {
        Reward* tile = _rewards[size_t(i)].Get();
        if (!tile) continue;
        if (i < _activeDayIndex) {
            tile->SetRewardState(RewardState::Active);
        } else if (i == _activeDayIndex) {
            // The take button has no amount of its own; it pays what the current tile shows.
            if (BaseReward* take = _takeButton.Get()) take->SetReward(tile->GetRewardAmount());
            tile->SetRewardState(RewardState::Current);
        } else {
            tile->SetRewardState(RewardState::Locked);
        }
    }
}

void DailyReward::OnRewardReady() {
    Platform::PrefsStore& store = Prefs(GetRuntime());
    // A day still pending is only shown again: index 2 stays 2 however often the count-down
    // reports. Once claimed, the next report makes it 3.
    if (!GetBool(store, PendingPrefName, false)) {
        // The day and its pending mark are stored together; a day saved without the mark would be
        // advanced again by the next report.
        Platform::PrefsStore::Transaction reached(store);
        _activeDayIndex = _activeDayIndex < 0 ? 0 : _activeDayIndex + 1;
        store.SetInt(StreakPrefName, _activeDayIndex);
        SetBool(store, PendingPrefName, true);
        reached.Commit();
    }
    UpdateRewardsState();
    if (BaseReward* take = _takeButton.Get()) take->SetState(true);
    if (Platform::GameObject* panel = _rewardPanel.Get()) panel->SetActive(true);
}

// Inside the take button's payment transaction.
void DailyReward::OnRewardClaimed() {
    const BaseReward* paid = _takeButton.Get();
    // The index counts from 0 and the report from 1, so index 0 is sent as day 1.
    Analytics::ReportRewardEvent(GetRuntime(), "RewardClaimed",
                                 {{"reward", "day"},
                                  {"day", std::to_string(_activeDayIndex + 1)},
                                  {"dollars", std::to_string(paid ? paid->GetRewardAmount() : 0)}});
    // Clearing the mark is what lets the next ready report move on. The tiles are not redrawn
    // here, so the claimed day stays Current until then.
    SetBool(Prefs(GetRuntime()), PendingPrefName, false);
    if (RewardCountdown* countdown = _rewardCountdown.Get()) countdown->ResetCountdown();
    // Asked after the reset, so the button follows the restarted count-down and not the one just
    // claimed.
    if (BaseReward* take = _takeButton.Get()) take->SetState(IsReady());
}

// --- Rewards ----------------------------------------------------------------------------------

void Rewards::OnCreate() {
    // At step 0 the count-down is updated once the cars are initialized; for later steps Start and
    // OnEnable do it.
    _connections.Add(MenuUIEvents::CarsInitialized.Connect([this](CarSelection&) {
        if (_currentReward == 0)
            if (RewardCountdown* countdown = _countdown.Get()) countdown->UpdateCurrentTime();
    }));
}

void Rewards::Start() {
    _currentReward = Prefs(GetRuntime()).GetInt(CurrentRewardKey, 0);
    if (_currentReward >= 1) {
        ShowGold();
        if (DailyReward* streak = _goldReward.Get()) streak->Init();
        // The track's object stays active in the garage, so it is evaluated here as well as on
        // each later enable: a ready day shows from the main view.
        if (RewardCountdown* countdown = _countdown.Get()) countdown->UpdateCurrentTime();
    }
    _started = true;
    HideIfDone();
}

void Rewards::OnEnable() {
    // The first enable comes before Start has read the saved step, so Start does that update
    // itself.
    if (!_started || _currentReward == 0) return;
    if (RewardCountdown* countdown = _countdown.Get()) countdown->UpdateCurrentTime();
}

void Rewards::OnDestroy() {
    Prefs(GetRuntime()).SetInt(CurrentRewardKey, _currentReward);
    // The handler captures this component, so its connection must not outlive it.
    _connections.Clear();
}

void Rewards::IterateReward() {
    if (_currentReward != 0) {
        _dailyReward.Invoke();
    } else {
        _carReward.Invoke();
        // Only the car is reported here; a streak day is reported by OnRewardClaimed, when it is
        // paid.
        Analytics::ReportRewardEvent(GetRuntime(), "RewardClaimed", {{"reward", "car"}});
    }
}

void Rewards::ActivateNextReward() {
    // Tested before the step is raised, so the switch to the streak happens once, on leaving the
    // car step.
    if (_currentReward == 0) {
        ShowGold();
        if (DailyReward* streak = _goldReward.Get()) streak->Init();
    }
    ++_currentReward;
    Prefs(GetRuntime()).SetInt(CurrentRewardKey, _currentReward);
    HideIfDone();
}

void Rewards::ShowGold() {
    if (Platform::GameObject* car = _carRewardView.Get()) car->SetActive(false);
    if (Platform::GameObject* gold = _goldView.Get()) gold->SetActive(true);
}

void Rewards::HideIfDone() {
    // With a count of 7, step 7 is still shown and step 8 hides the track.
    if (_currentReward > _rewardsCount) GetGameObject().SetActive(false);
}

} // namespace Vordane::Menu::DailyReward
