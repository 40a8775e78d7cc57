#pragma once
// The game's only way to the ads SDK: the banner, interstitials between scenes and rewarded videos.
// One per scene that shows ads; it starts the SDK at Start and is from then on the runtime's ad
// service (Of), until it is destroyed or the next scene's starts.
//
// Ads never hold the game up. A request that cannot be served (nothing ready, interstitials off, no
// SDK on the runtime) answers at once: an interstitial request runs its callback and allows the
// waiting scene in, a rewarded request answers false. Every request gets exactly one answer; a
// callback is dropped unanswered only when this component is destroyed while its ad is on screen.
//
// The banner is hidden while a full-screen ad plays. After an interstitial it comes back only when
// the request had no callback: a caller with a callback is moving on to another screen, which shows
// the banner it wants.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Vordane::Ads {

// Ads switched off for the run (`--ads none`): no advertisement, gauge or ad pop-up is shown, and
// every rewarded request is granted at once without a video.
bool AdsAreOff(const Platform::Runtime& runtime);
// The word on a button that plays a video: `withoutAds` when ads are off and it grants without one.
const char* VideoWord(const Platform::Runtime& runtime, const char* withoutAds);

class AdInitializator : public Platform::Component {
public:
    // The option handed to the mediated network that asks for the player's data-processing choice;
    // empty text: no restriction requested.
    static constexpr const char* MediatedNetworkDataProcessingKey = "facebook_data_processing_options";

    // Raised when an interstitial ends, whether it was closed or failed to show.
    Platform::Event<> InterstitialEnded;

    bool _showBanner = true;
    bool _showInterstitial = true;

    // The ad service of the scene started last; null before any or once it is gone.
    static AdInitializator* Of(const Platform::Runtime& runtime);

    void Start() override;
    void OnDestroy() override;

    void Initialize();

    // True when an interstitial is now showing: the callback runs when it ends. False when none
    // could be shown: the callback has already run and the scene activation is allowed.
    bool TryShowInterstitial(std::function<void()> callback);
    // An interstitial with no one waiting on it; nothing happens when none is ready.
    void ShowInterstitial();

    // Answers true once the video is watched to the end, false when none is ready or it was closed
    // early or failed to play. With ads off it answers true at once (and the money path pays at once).
    void ShowRewarded(std::function<void(bool)> callback);
    // The free-money video: a watched video credits this many dollars to the wallet and raises the
    // garage's free-reward-finished event. Nothing happens when none is ready; an early close pays
    // nothing.
    void ShowRewarded(int money);
    void SendDollars();

    void ChangeScene();

    // Replaces the banner with one of this size at this place (shown when banners are on).
    void ChangeBannerAppearance(Platform::Ads::BannerSize size, Platform::Ads::BannerPosition position);
    // The garage's two banners; both do nothing before the SDK is started.
    void SetDefaultBanner();
    void ShowBigBanner();
    void ShowBanner();
    void HideBanner();

    const std::shared_ptr<Platform::Ads::BannerView>& Banner() const { return _bannerView; }
    bool IsInitialized() const { return _initialized; }

private:
    // The SDK while it is still the runtime's; null before Initialize or once it is gone.
    Platform::Ads::Ads* Sdk() const;
    void SubscribeBanner();

    void OnBannerLoaded();
    void OnBannerLoadFailed(Platform::Ads::AdError error);
    void OnBannerClicked();
    void OnInterstitialOpening(const Platform::Ads::AdInfo& info);
    void OnInterstitialShown();
    void OnInterstitialFailedToShow(const std::string& reason);
    void OnInterstitialClicked();
    void OnInterstitialClosed();
    void OnRewardedOpening(const Platform::Ads::AdInfo& info);
    void OnRewardedShown();
    void OnRewardedFailedToShow(const std::string& reason);
    void OnRewardedClicked();
    void OnRewardedCompleted();
    void OnRewardedClosed();

    Platform::Ads::Ads* _manager = nullptr; // the runtime's SDK service, checked before each use
    std::shared_ptr<Platform::Ads::BannerView> _bannerView;
    int _dollars = 0;
    bool _activatedRewardedWithCallback = false;
    std::function<void(bool)> _rewardedCallback;
    bool _initialized = false;
    std::function<void()> _interstitialCallback;

    Platform::ConnectionSet _bannerHandlers;
    Platform::ConnectionSet _fullScreenHandlers;
};

} // namespace Vordane::Ads
