/*
 * Turns the results of rewarded videos into grants and times the garage offer. WatchAd asks the ad
 * service, and OnResult receives the answer and, for a watched video, raises AdFinished; a
 * RewardSwitcher on the same object then grants its current reward and moves to the next. Offer
 * works apart from them: its flags and two stored keys decide whether it appears at once, after a
 * wait or not at all. Stored indexes and flags carry this state from one scene entry to the next.
 */
#include "Scripts/Rewards/RewardedOffers.h"

#include <algorithm>

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Rewards/RewardEvents.h"
#include "Scripts/Services.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"

namespace Vordane::Ads {

// --- RewardedConstraint -------------------------------------------------------------------------

// At creation rather than at start: the roster announces its cars at its own start, which may come first.
void RewardedConstraint::OnCreate() {
    _connections.Add(Menu::MenuUIEvents::CarsInitialized.Connect([this](Menu::CarSelection&) {
        // The saved result is used only with _rememberResult and a non-empty key. Replaying it
        // invokes the wired event but does not raise AdFinished, so a RewardSwitcher does not
        // grant again on load.
        _adWatched = _rememberResult && !_hash.empty() && GetBool(Prefs(GetRuntime()), _hash, false);
        if (_adWatched && _activateRewardedOnStart) _adWatchFinished.Invoke();
    }));
}

void RewardedConstraint::WatchAd() {
    AdInitializator* service = AdInitializator::Of(GetRuntime());
    if (!service) {
        OnResult(false);
        return;
    }
    // The answer may come after this component is gone, so the callback holds a Ref and drops the
    // result when it no longer resolves.
    service->ShowRewarded([self = Platform::Ref<RewardedConstraint>(this)](bool watched) {
        if (RewardedConstraint* c = self.Get()) c->OnResult(watched);
    });
}

void RewardedConstraint::OnResult(bool watched) {
    // The placement is the key up to its first '-': "car-3" reports "car". Without a '-', find
    // gives npos and the whole key is reported.
    Analytics::ReportRewardEvent(GetRuntime(), "RewardedVideo",
                                 {{"placement", _hash.substr(0, _hash.find('-'))}, {"watched", Analytics::YesNo(watched)}});
    Platform::PrefsStore& store = Prefs(GetRuntime());
    Platform::PrefsStore::Transaction result(store);
    _adWatched = true;
    if (!_hash.empty()) store.SetInt(_hash, 1);
    if (watched) {
        // Raised before the wired event, so a connected switcher has already granted and advanced
        // when the scene's listeners run.
        AdFinished.Raise();
        _adWatchFinished.Invoke();
    } else {
        _adWatchFailed.Invoke();
    }
    result.Commit();
}

// --- RewardSwitcher -----------------------------------------------------------------------------

void RewardSwitcher::OnCreate() {
    // The switcher finds its constraint on its own object; without one nothing is connected and
    // the reward never advances.
    _rewardedConstraint = GetGameObject().GetComponent<RewardedConstraint>();
    if (RewardedConstraint* constraint = _rewardedConstraint.Get())
        _connections.Add(constraint->AdFinished.Connect([this] { OnAdFinished(); }));
}

void RewardSwitcher::Start() {
    if (_rememberResult && !_hash.empty()) {
        const int stored = Prefs(GetRuntime()).GetInt(_hash, 0);
        // The stored index may come from a longer reward list: with three texts a stored 7 becomes
        // 2. With no texts Last() is 0, so the index is 0.
        _currentReward = std::clamp(stored, 0, Last());
        if (stored != _currentReward)
            Platform::Log::Warning("reward switcher: stored reward " + std::to_string(stored) + " is outside its " +
                                   std::to_string(_sprites.size()) + " rewards; using " + std::to_string(_currentReward));
    }
    ShowCurrent();
}

// Inside the constraint's transaction: the grant and the next index are stored together.
void RewardSwitcher::OnAdFinished() {
    // The grant uses the index before it moves on. With three rewards the videos grant 0, 1, 2 and
    // then 2 again each time, and the bounds check skips a grant that has no event.
    if (_currentReward >= 0 && _currentReward < int(_rewardedEvents.size())) _rewardedEvents[size_t(_currentReward)].Invoke();
    _currentReward = std::clamp(_currentReward + 1, 0, Last());
    if (_rememberResult && !_hash.empty()) Prefs(GetRuntime()).SetInt(_hash, _currentReward);
    ShowCurrent();
}

void RewardSwitcher::ShowCurrent() {
    if (Platform::Ui::Label* label = _rewardedImage.Get(); label && !_sprites.empty())
        label->SetText(_sprites[size_t(_currentReward)]);
}

void RewardSwitcher::OnDestroy() {
    if (_rememberResult && !_hash.empty()) Prefs(GetRuntime()).SetInt(_hash, _currentReward);
    _connections.Clear();
}

// --- Offer ----------------------------------------------------------------------------------------

void Offer::Start() {
    const Platform::PrefsStore& store = Prefs(GetRuntime());
    _offerTaken = GetBool(store, OfferTakenKey, false);
    if (_offerTaken) return;
    _firstMenuEnter = GetBool(store, MenuEnterKey, true);
    if (_firstMenuEnter) {
        _countdownGoing = true;
        StartWait();
        // OnDestroy stores this value, so the next garage entry of the run takes the other branch
        // and shows the offer without waiting.
        _firstMenuEnter = false;
    } else {
        ActivateOffer();
    }
}

void Offer::StartWait() {
    // Replaces a wait still under way, so the full delay starts over and only one routine can show
    // the offer.
    if (_waiting) StopRoutine(_wait);
    _waiting = true;
    _wait = StartRoutine(Wait());
}

Platform::Routine Offer::Wait() {
    co_await Platform::WaitRealSeconds(float(_offerCountdown));
    // Cleared before the offer is activated, so a listener that starts a new wait does not try to
    // stop the routine it is called from. The flags are read only now because StopOffer leaves the
    // wait running and merely clears _countdownGoing.
    _waiting = false;
    if (_countdownGoing && !_offerTaken) ActivateOffer();
}

void Offer::ActivateOffer() {
    _offerVisible = true;
    _offerActivated.Invoke();
    if (!_offerTaken) Analytics::ReportRewardEvent(GetRuntime(), "OfferShown");
}

void Offer::OfferTaken() {
    // The check comes before the flag is set, so a second call reports nothing.
    if (!_offerTaken) Analytics::ReportRewardEvent(GetRuntime(), "OfferTaken");
    _offerTaken = true;
    _offerVisible = false;
    _countdownGoing = false;
    SetBool(Prefs(GetRuntime()), OfferTakenKey, true);
}

void Offer::CloseOffer() {
    _offerVisible = false;
    // The new wait brings the offer back only if _countdownGoing is still set when it ends.
    if (!_offerTaken) StartWait();
}

void Offer::StopOffer() { _countdownGoing = false; }

void Offer::ResumeOffer() {
    // Read again from the store, so an offer recorded as taken since Start is not put back on its
    // timer.
    _offerTaken = GetBool(Prefs(GetRuntime()), OfferTakenKey, false);
    if (_offerTaken) return;
    _countdownGoing = true;
    StartWait();
}

void Offer::OnApplicationQuit() {
    // Marks the next run's first entry; the flag keeps a following OnDestroy from replacing that
    // true with this entry's value.
    _quitting = true;
    SetBool(Prefs(GetRuntime()), MenuEnterKey, true);
}

void Offer::OnDestroy() {
    Platform::PrefsStore& store = Prefs(GetRuntime());
    SetBool(store, OfferTakenKey, _offerTaken);
    if (!_quitting) SetBool(store, MenuEnterKey, _firstMenuEnter);
}

void OfferCheck::OnApplicationQuit() { SetBool(Prefs(GetRuntime()), MenuEnterKey, true); }

} // namespace Vordane::Ads
