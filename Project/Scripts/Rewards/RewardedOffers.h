#pragma once
// Rewarded videos turned into rewards, and the garage's timed offer.
//
// RewardedConstraint asks the ad service for a video and remembers under its own key that one was
// watched. RewardSwitcher, on the same object, grants its rewards in order, one per watched video,
// and stays on the last. With ads off (`--ads none`) the service grants every request without a
// video, so nothing here is locked behind ads.
//
// Offer shows the timed offer: on the first garage entry of a run after its delay, on later entries
// at once, never once taken. OfferCheck marks the next entry as a run's first at quit, from any scene.
// A grant and the key that records it are one store transaction.
#include <string>
#include <string_view>
#include <vector>

#include "Saves/SaveKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WiredEvent.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Ads {

class RewardedConstraint : public Platform::Component {
public:
    Platform::WiredEvent<> _adWatchFinished;
    Platform::WiredEvent<> _adWatchFailed;
    std::string _hash; // this component's own settings key, fixed by the scene
    bool _rememberResult = true;
    bool _activateRewardedOnStart = false;
    Platform::Event<> AdFinished;

    void OnCreate() override;
    void OnDestroy() override { _connections.Clear(); }

    void WatchAd();
    bool AdWatched() const { return _adWatched; }

private:
    void OnResult(bool watched);

    bool _adWatched = false;
    Platform::ConnectionSet _connections;
};

class RewardSwitcher : public Platform::Component {
public:
    bool _rememberResult = true;
    // What shows the next reward (one text per reward, in order).
    Platform::Ref<Platform::Ui::Label> _rewardedImage;
    std::vector<std::string> _sprites;
    // One grant per reward, in the same order; at least as long as _sprites.
    std::vector<Platform::WiredEvent<>> _rewardedEvents;
    std::string _hash;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    int CurrentReward() const { return _currentReward; }

private:
    void OnAdFinished();
    void ShowCurrent();
    int Last() const { return _sprites.empty() ? 0 : int(_sprites.size()) - 1; }

    Platform::Ref<RewardedConstraint> _rewardedConstraint;
    int _currentReward = 0;
    Platform::ConnectionSet _connections;
};

class Offer : public Platform::Component {
public:
    static constexpr std::string_view MenuEnterKey = OfferEnterKey;
    static constexpr std::string_view OfferTakenKey = Vordane::OfferTakenKey;

    Platform::WiredEvent<> _offerActivated;
    int _offerCountdown = 20; // real seconds before a first entry shows the offer

    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void ActivateOffer();
    // Taken: stored at once, so a run killed right after the grant never offers it again.
    void OfferTaken();
    void CloseOffer();
    void ResumeOffer();
    void StopOffer();

    bool IsVisible() const { return _offerVisible; }
    bool IsTaken() const { return _offerTaken; }

private:
    void StartWait();
    Platform::Routine Wait();

    bool _firstMenuEnter = true;
    bool _offerTaken = false;
    bool _offerVisible = false;
    bool _quitting = false;
    bool _countdownGoing = false;
    bool _waiting = false;
    Platform::RoutineId _wait{};
};

class OfferCheck : public Platform::Component {
public:
    static constexpr std::string_view MenuEnterKey = OfferEnterKey;
    void OnApplicationQuit() override;
};

} // namespace Vordane::Ads
