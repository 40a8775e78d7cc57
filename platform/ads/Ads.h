#pragma once
// The simulated ads SDK: a service on the runtime with banners, interstitials and rewarded videos.
// Nothing goes over a network. Banners and cards are placeholders on a top-most canvas of the
// persistent scene: a card covers the screen, counts down and has a close button ("AdCloseButton")
// that a pointer or an input script can press. Timing uses the runtime's real time (the clock the
// runtime was given), so tests drive it with a manual clock.
//
// Each frame (Input phase, after the UI's pointer routing) the SDK finishes initialising, answers
// loads that are due, announces shown cards, ends cards whose time is up and keeps the banner panels
// in step. Callbacks run on the main thread only. With no ad nothing waits: a request that cannot be
// served answers with its failure callback at once. Main thread only, except Initialize and the
// formats' Load and Show, which may be called from any thread.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/core/Runtime.h"

namespace Platform::Ui {
class Label;
}

namespace Platform::Ads {

class Ads {
public:
    // Registers the service and its frame hook; destroying the returned object removes both and the
    // placeholders. Call on the main thread.
    static std::unique_ptr<Ads> Install(Runtime& runtime, AdsSettings settings = {});
    static Ads* Of(const Runtime& runtime) { return runtime.GetService<Ads>(); }

    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;
    ~Ads();

    const AdsSettings& Settings() const { return settings_; }
    AdsMode Mode() const { return settings_.mode; }
    Runtime& GetRuntime() const { return runtime_; }

    // --- initialisation -------------------------------------------------------------------------
    using Extras = std::vector<std::pair<std::string, std::string>>;
    // Starts the SDK; Initialized follows after the initialising time (at once in None mode). The
    // extras are options for the mediated networks, kept as given. Later calls do nothing.
    void Initialize(Extras extras = {});
    bool IsInitialized() const { return initialized_; }
    const Extras& MediationExtras() const { return extras_; }
    Event<> Initialized;

    // --- formats --------------------------------------------------------------------------------
    // A new banner; it starts loading at once (after initialisation, when that is still running).
    std::shared_ptr<BannerView> CreateBanner(BannerSize size = BannerSize::Standard,
                                             BannerPosition position = BannerPosition::TopCenter);
    // Views made and not destroyed.
    size_t BannerCount() const { return banners_.size(); }
    FullScreenAd& Interstitial() { return interstitial_; }
    FullScreenAd& Rewarded() { return rewarded_; }
    bool IsShowingFullScreenAd() const { return interstitial_.IsShowing() || rewarded_.IsShowing(); }

    // --- interstitial pacing --------------------------------------------------------------------
    // The interval counts from now, as if an interstitial had just closed.
    void RestartInterstitialInterval();
    // Real time (seconds since the runtime started) from which an interstitial may show.
    double InterstitialAllowedFrom() const;

    // --- scripted mode --------------------------------------------------------------------------
    // Queues the outcome of the next ad of this format to load; an empty queue means not ready. Other
    // modes keep the queue unused.
    void Script(AdFormat format, AdOutcome outcome);
    size_t ScriptedLeft(AdFormat format) const { return script_[size_t(format)].size(); }

    // The frame step (the hook calls it; tools may too).
    void Tick();

private:
    friend class BannerView;
    friend class FullScreenAd;
    Ads(Runtime& runtime, AdsSettings settings);

    double Now() const;
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // Runs the request on the main thread: now when already there, else at the next frame.
    template <class F>
    bool HandOff(F&& request);
    AdOutcome NextOutcome(AdFormat format);
    double AnswerTime() const;
    void StartLoad(FullScreenAd& ad);
    void StartShow(FullScreenAd& ad);
    void EndShow(FullScreenAd& ad, bool watchedToEnd);
    void TickFullScreen(FullScreenAd& ad, double now);
    const std::string& UnitId(AdFormat format) const;

    // Placeholders (AdPanels.cpp).
    GameObject& EnsureCanvas();
    GameObject& BuildBannerPanel(BannerView& view);
    void PlaceBannerPanel(const BannerView& view) const;
    void BuildCard(FullScreenAd& ad);
    void UpdateCard(const FullScreenAd& ad);
    void RemoveCard();

    Runtime& runtime_;
    AdsSettings settings_;
    std::thread::id mainThread_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    HookId hook_ = 0;

    bool initializing_ = false;
    bool initialized_ = false;
    double initializedAt_ = 0.0;
    Extras extras_;
    double lastInterstitialEnd_ = -1e300;

    FullScreenAd interstitial_{*this, AdFormat::Interstitial};
    FullScreenAd rewarded_{*this, AdFormat::Rewarded};
    std::vector<std::shared_ptr<BannerView>> banners_;
    std::deque<AdOutcome> script_[3];
    // Answers the SDK gives in its next frame step (a view's listeners are added after it is made).
    std::vector<std::function<void()>> deferred_;

    Ref<GameObject> canvas_;
    Ref<GameObject> card_;
    Ref<Ui::Label> countdown_;
    int shownCountdown_ = -1;
};

} // namespace Platform::Ads
