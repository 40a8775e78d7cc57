/*
 * Runs a scene's ads: a banner, interstitials and rewarded videos, all served by one SDK object
 * fetched from the runtime. Start registers the component and connects the SDK's events, and
 * OnDestroy undoes both. A full-screen request stores its callback, or its dollar amount, before
 * Show; the matching event handler later takes that stored state, answers the caller and restores
 * the banner where due. Since the stored state is shared by all requests of a kind, a handler
 * empties it before calling out.
 */
#include "Scripts/Ads/AdInitializator.h"

#include <utility>

#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Log.h"
#include "platform/core/InstanceSlot.h"

namespace Vordane::Ads {

using Platform::Log;
using Platform::Ads::AdError;
using Platform::Ads::AdInfo;
using Platform::Ads::BannerPosition;
using Platform::Ads::BannerSize;

// Compares the remembered pointer with what the runtime reports now, so null covers both no SDK
// and one that was replaced or removed. Callers must test the result, and should ask again after
// running a callback.
Platform::Ads::Ads* AdInitializator::Sdk() const {
    // The app may take the service down before this scene ends; a stale pointer is never used.
    return _manager && Platform::Ads::Ads::Of(GetRuntime()) == _manager ? _manager : nullptr;
}

void AdInitializator::Initialize() {
    // Makes a second call harmless, since connecting twice would run each handler twice. Without
    // an SDK the flag stays false, so a later call tries again.
    if (_initialized) return;
    _manager = Platform::Ads::Ads::Of(GetRuntime());
    if (!_manager) {
        Log::Warning("Ads: no ads SDK on this runtime; every ad request answers at once as not ready");
        return;
    }
    _manager->Initialize({{MediatedNetworkDataProcessingKey, ""}});

    _bannerView = _manager->CreateBanner(BannerSize::Standard, BannerPosition::TopCenter);
    SubscribeBanner();

    // Full-screen connections live in their own set because ChangeBannerAppearance clears the
    // banner's set on each switch, and these must survive it.
    auto& interstitial = _manager->Interstitial();
    _fullScreenHandlers.Add(interstitial.Shown.Connect(this, &AdInitializator::OnInterstitialShown));
    _fullScreenHandlers.Add(interstitial.Opening.Connect(this, &AdInitializator::OnInterstitialOpening));
    _fullScreenHandlers.Add(interstitial.FailedToShow.Connect(this, &AdInitializator::OnInterstitialFailedToShow));
    _fullScreenHandlers.Add(interstitial.Clicked.Connect(this, &AdInitializator::OnInterstitialClicked));
    _fullScreenHandlers.Add(interstitial.Closed.Connect(this, &AdInitializator::OnInterstitialClosed));

    auto& rewarded = _manager->Rewarded();
    _fullScreenHandlers.Add(rewarded.Shown.Connect(this, &AdInitializator::OnRewardedShown));
    _fullScreenHandlers.Add(rewarded.Opening.Connect(this, &AdInitializator::OnRewardedOpening));
    _fullScreenHandlers.Add(rewarded.FailedToShow.Connect(this, &AdInitializator::OnRewardedFailedToShow));
    _fullScreenHandlers.Add(rewarded.Clicked.Connect(this, &AdInitializator::OnRewardedClicked));
    _fullScreenHandlers.Add(rewarded.Completed.Connect(this, &AdInitializator::OnRewardedCompleted));
    _fullScreenHandlers.Add(rewarded.Closed.Connect(this, &AdInitializator::OnRewardedClosed));

    if (_showBanner) ShowBanner();
    else HideBanner();
    _initialized = true;
}

// A runtime with no SDK does not count as ads off: a rewarded request there answers false instead
// of granting the reward.
bool AdsAreOff(const Platform::Runtime& runtime) {
    const Platform::Ads::Ads* sdk = Platform::Ads::Ads::Of(runtime);
    return sdk && sdk->Mode() == Platform::Ads::AdsMode::None;
}

const char* VideoWord(const Platform::Runtime& runtime, const char* withoutAds) {
    return AdsAreOff(runtime) ? withoutAds : "WATCH AD";
}

AdInitializator* AdInitializator::Of(const Platform::Runtime& runtime) {
    return Platform::InstanceSlot<AdInitializator>::Get(runtime);
}

void AdInitializator::Start() {
    // Registered before Initialize, so Of finds this component even when the runtime has no SDK.
    Platform::InstanceSlot<AdInitializator>::Register(GetRuntime(), *this);
    Initialize();
}

void AdInitializator::OnDestroy() {
    Platform::InstanceSlot<AdInitializator>::Unregister(GetRuntime(), *this);
    HideBanner();
    // Handlers are disconnected before the view is destroyed, so neither the view nor a late
    // full-screen event can call into a dying component.
    _bannerHandlers.Clear();
    _fullScreenHandlers.Clear();
    // The view goes with its scene; the SDK would keep it (and its panel) for the rest of the run.
    if (_bannerView) _bannerView->Destroy();
    _bannerView.reset();
}

// Needs a live _bannerView, so it runs right after CreateBanner; the previous view's connections
// must already be cleared.
void AdInitializator::SubscribeBanner() {
    _bannerHandlers.Add(_bannerView->Loaded.Connect(this, &AdInitializator::OnBannerLoaded));
    _bannerHandlers.Add(_bannerView->LoadFailed.Connect(this, &AdInitializator::OnBannerLoadFailed));
    _bannerHandlers.Add(_bannerView->Clicked.Connect(this, &AdInitializator::OnBannerClicked));
}

// --- interstitial ---------------------------------------------------------------------------------

bool AdInitializator::TryShowInterstitial(std::function<void()> callback) {
    auto* sdk = Sdk();
    if (sdk && sdk->Interstitial().IsShowing()) {
        // Someone is already waiting on the ad on screen; their callback stays, this one is
        // answered now as if nothing were ready.
        if (callback) callback();
        SceneEvents::SendAllowSceneActivation();
        return false;
    }
    // Stored before Show, so that a handler finds it however soon the ad ends.
    _interstitialCallback = std::move(callback);
    if (sdk) {
        sdk->Interstitial().Load();
        if (_showInterstitial && sdk->Interstitial().IsReady()) {
            HideBanner();
            sdk->Interstitial().Show();
            return true;
        }
    }
    // Answered now, so it must not answer again when a later interstitial closes.
    if (auto answer = std::exchange(_interstitialCallback, {})) answer();
    SceneEvents::SendAllowSceneActivation();
    return false;
}

void AdInitializator::ShowInterstitial() {
    auto* sdk = Sdk();
    if (!sdk) return;
    sdk->Interstitial().Load();
    if (_showInterstitial && sdk->Interstitial().IsReady()) {
        // No callback is stored here, which is how OnInterstitialClosed knows that nobody is
        // moving on and the banner should return.
        HideBanner();
        sdk->Interstitial().Show();
    }
}

void AdInitializator::OnInterstitialOpening(const AdInfo& info) { Log::Info("Interstitial ad is " + info.ToString()); }

void AdInitializator::OnInterstitialShown() { Log::Info("Interstitial is shown"); }

void AdInitializator::OnInterstitialClicked() { Log::Info("Interstitial is being clicked"); }

void AdInitializator::OnInterstitialClosed() {
    // Taken first: the callback may well ask for the next interstitial.
    auto answer = std::exchange(_interstitialCallback, {});
    const bool waited = static_cast<bool>(answer);
    if (answer) answer();
    InterstitialEnded.Raise();
    // An ad from ShowInterstitial, or from TryShowInterstitial with an empty callback, has waited
    // false and gets the banner back; one with a real callback leaves it hidden.
    if (!waited) ShowBanner();
    SceneEvents::SendAllowSceneActivation();
}

// Unlike a normal close, a failure brings the banner back whether or not a callback was waiting.
void AdInitializator::OnInterstitialFailedToShow(const std::string& reason) {
    if (auto answer = std::exchange(_interstitialCallback, {})) answer();
    InterstitialEnded.Raise();
    Log::Warning("Interstitial is failed to show because of " + reason);
    ShowBanner();
    SceneEvents::SendAllowSceneActivation();
}

// --- rewarded -------------------------------------------------------------------------------------

void AdInitializator::ShowRewarded(std::function<void(bool)> callback) {
    // Tested before readiness, because with ads off the reward must be granted even though no
    // video is ready.
    if (AdsAreOff(GetRuntime())) {
        // Nothing is locked behind ads: the reward without a video.
        if (callback) callback(true);
        return;
    }
    auto* sdk = Sdk();
    if (!sdk || !sdk->Rewarded().IsReady()) {
        if (callback) callback(false);
        return;
    }
    _rewardedCallback = std::move(callback);
    // Tells the handlers which overload asked. It is set even for an empty callback, so such a
    // video never pays out dollars.
    _activatedRewardedWithCallback = true;
    sdk->Rewarded().Show();
}

void AdInitializator::ShowRewarded(int money) {
    // Kept until the video completes: after ShowRewarded(500), OnRewardedCompleted finds the
    // callback flag false and SendDollars credits 500.
    _dollars = money;
    if (AdsAreOff(GetRuntime())) {
        SendDollars();
        Menu::MenuUIEvents::SendFreeRewardFinished();
        return;
    }
    auto* sdk = Sdk();
    if (sdk && sdk->Rewarded().IsReady()) sdk->Rewarded().Show();
}

// Leaves _dollars as it is, so each call pays the last requested amount again.
void AdInitializator::SendDollars() {
    if (Menu::Wallet* wallet = Menu::Wallet::Of(GetRuntime()))
        wallet->AddDollars(_dollars);
    else
        Platform::Log::Error("ads: no wallet; " + std::to_string(_dollars) + " dollars of a watched video are not paid");
}

void AdInitializator::OnRewardedOpening(const AdInfo& info) { Log::Info("Rewarded ad is " + info.ToString()); }

void AdInitializator::OnRewardedShown() {
    // Hidden only once the video is up, so one that fails before this event leaves the banner as
    // it was.
    HideBanner();
    Log::Info("Rewarded is shown");
}

void AdInitializator::OnRewardedClicked() { Log::Info("Rewarded is being clicked"); }

void AdInitializator::OnRewardedCompleted() {
    if (_activatedRewardedWithCallback) {
        // Cleared before the answer, for two reasons: the callback may request another video and
        // set it again, and a Closed event after this one must not answer false.
        _activatedRewardedWithCallback = false;
        if (auto answer = std::exchange(_rewardedCallback, {})) answer(true);
    } else {
        SendDollars();
        Menu::MenuUIEvents::SendFreeRewardFinished();
    }
    ShowBanner();
    Log::Info("Rewarded is completed");
    if (auto* sdk = Sdk()) sdk->RestartInterstitialInterval();
}

// For a money video the flag is false, so an early close pays nothing and only the banner and
// interval are handled.
void AdInitializator::OnRewardedClosed() {
    // Still set: closed before the end, and Completed never came.
    if (_activatedRewardedWithCallback) {
        _activatedRewardedWithCallback = false;
        if (auto answer = std::exchange(_rewardedCallback, {})) answer(false);
    }
    Log::Info("Rewarded is closed");
    ShowBanner();
    if (auto* sdk = Sdk()) sdk->RestartInterstitialInterval();
}

// A money request needs no answer here, as dollars are paid only on completion or with ads off.
void AdInitializator::OnRewardedFailedToShow(const std::string& reason) {
    if (_activatedRewardedWithCallback) {
        _activatedRewardedWithCallback = false;
        if (auto answer = std::exchange(_rewardedCallback, {})) answer(false);
    }
    Log::Warning("Rewarded is failed to show because of " + reason);
}

// --- banner ---------------------------------------------------------------------------------------

void AdInitializator::ChangeBannerAppearance(BannerSize size, BannerPosition position) {
    auto* sdk = Sdk();
    if (!sdk) return;
    HideBanner();
    // Drops the old view's connections before it is destroyed; SubscribeBanner then fills the
    // emptied set for the new view.
    _bannerHandlers.Clear();
    // The old view is done with: destroyed, so the SDK does not keep one dead view per switch.
    if (_bannerView) _bannerView->Destroy();
    _bannerView = sdk->CreateBanner(size, position);
    _bannerView->SetPosition(position);
    SubscribeBanner();
    if (_showBanner) ShowBanner();
}

void AdInitializator::SetDefaultBanner() {
    if (_initialized) ChangeBannerAppearance(BannerSize::Standard, BannerPosition::TopCenter);
}

void AdInitializator::ShowBigBanner() {
    if (_initialized) ChangeBannerAppearance(BannerSize::MediumRectangle, BannerPosition::TopRight);
}

void AdInitializator::ShowBanner() {
    // The switch is checked here, so handlers can call this after any ad without turning on a
    // disabled banner.
    if (_showBanner && _bannerView) _bannerView->Show();
}

void AdInitializator::HideBanner() {
    // Ignores _showBanner, so a banner already on screen can still be hidden after the switch is
    // turned off.
    if (_bannerView) _bannerView->Hide();
}

void AdInitializator::ChangeScene() { SceneEvents::SendAllowSceneActivation(); }

void AdInitializator::OnBannerLoaded() { Log::Info("Banner is loaded"); }

// A failed load is only logged; nothing in this handler retries or replaces the view.
void AdInitializator::OnBannerLoadFailed(AdError error) {
    Log::Warning("Banner is failed to load because of " + std::string(Platform::Ads::AdErrorName(error)));
}

void AdInitializator::OnBannerClicked() { Log::Info("Banner is being clicked"); }

} // namespace Vordane::Ads
