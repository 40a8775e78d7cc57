/*
 * Runs ads as small state machines on the runtime's real clock. A load stamps an outcome and a due
 * time on an ad or banner; Tick, hooked into the frame, compares those times with the clock, moves
 * the state on and raises the callbacks. A full-screen ad goes from idle through loading and
 * loaded to showing and back, and both the timer and the close button leave through EndShow. Loads
 * asked for before Initialize fail. Banners point back to the SDK until either side is destroyed.
 */
#include "platform/ads/Ads.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"

namespace Platform::Ads {

std::string_view AdsModeName(AdsMode mode) {
    switch (mode) {
    case AdsMode::Simulated: return "Simulated";
    case AdsMode::None: return "None";
    case AdsMode::Scripted: return "Scripted";
    }
    return "Simulated";
}

std::optional<AdsMode> AdsModeFromName(std::string_view name) {
    for (AdsMode mode : {AdsMode::Simulated, AdsMode::None, AdsMode::Scripted}) {
        const std::string_view known = AdsModeName(mode);
        // The sizes must match first: std::equal reads as many characters from name as known has.
        // "none" matches None, "non" stops here.
        if (known.size() == name.size() &&
            std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                // tolower is undefined for negative values, which a plain char can hold, hence the
                // casts.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return mode;
    }
    return std::nullopt;
}

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    }
    return "Banner";
}

std::string_view AdErrorName(AdError error) {
    switch (error) {
    case AdError::NoFill: return "NoFill";
    case AdError::NotInitialized: return "NotInitialized";
    case AdError::AdsDisabled: return "AdsDisabled";
    case AdError::AlreadyShowing: return "AlreadyShowing";
    case AdError::IntervalNotElapsed: return "IntervalNotElapsed";
    case AdError::NotReady: return "NotReady";
    }
    return "NoFill";
}

// --- Ads ----------------------------------------------------------------------------------------

std::unique_ptr<Ads> Ads::Install(Runtime& runtime, AdsSettings settings) {
    std::unique_ptr<Ads> ads(new Ads(runtime, std::move(settings)));
    runtime.SetService(ads.get());
    // After the UI's pointer routing, so a close pressed this frame is seen before Update.
    ads->hook_ = runtime.AddHook(FramePhase::Input, HookPriority::Late, [a = ads.get()] { a->Tick(); });
    return ads;
}

namespace {

// A time that is negative or not a number would hold an ad back forever; the default stands instead.
AdsSettings Checked(AdsSettings settings) {
    const AdsSettings defaults;
    const auto check = [](double& value, double fallback, const char* name) {
        // Zero is allowed and means no wait. isfinite is what catches infinity, which would pass
        // the second test. A loadSeconds of -1 is logged and becomes 1.0.
        if (std::isfinite(value) && value >= 0.0) return;
        Log::Warning(std::string("Ads: ") + name + " must be 0 or more seconds; using " + std::to_string(fallback));
        value = fallback;
    };
    check(settings.initializeSeconds, defaults.initializeSeconds, "initializeSeconds");
    check(settings.loadSeconds, defaults.loadSeconds, "loadSeconds");
    check(settings.firstInterstitialDelaySeconds, defaults.firstInterstitialDelaySeconds, "firstInterstitialDelaySeconds");
    check(settings.interstitialIntervalSeconds, defaults.interstitialIntervalSeconds, "interstitialIntervalSeconds");
    check(settings.interstitialSeconds, defaults.interstitialSeconds, "interstitialSeconds");
    check(settings.rewardedSeconds, defaults.rewardedSeconds, "rewardedSeconds");
    return settings;
}

} // namespace

// The constructing thread is recorded as the main thread, and HandOff judges later calls by it.
Ads::Ads(Runtime& runtime, AdsSettings settings)
    : runtime_(runtime), settings_(Checked(std::move(settings))), mainThread_(std::this_thread::get_id()) {}

Ads::~Ads() {
    runtime_.RemoveHook(hook_);
    // Another instance may have registered since; its registration is left alone.
    if (runtime_.GetService<Ads>() == this) runtime_.SetService<Ads>(nullptr);
    // The game may still hold these views. With a null owner their Sync and Destroy return early
    // instead of reaching into a dead SDK.
    for (auto& banner : banners_) banner->owner_ = nullptr;
    if (GameObject* canvas = canvas_.Get()) runtime_.Destroy(*canvas);
}

double Ads::Now() const { return runtime_.GetTime().RealtimeSinceStartup(); }

template <class F>
bool Ads::HandOff(F&& request) {
    if (OnMainThread()) return false;
    std::weak_ptr<bool> alive = alive_;
    runtime_.Post([alive, request = std::forward<F>(request)]() mutable {
        if (alive.lock()) request();
    });
    return true;
}

void Ads::Initialize(Extras extras) {
    if (HandOff([this, extras]() mutable { Initialize(std::move(extras)); })) return;
    if (initializing_ || initialized_) return;
    extras_ = std::move(extras);
    Log::Info("Ads: starting the " + std::string(AdsModeName(settings_.mode)) + " SDK for " + settings_.appId);
    if (settings_.mode == AdsMode::None) {
        initialized_ = true;
        Initialized.Raise();
    } else {
        initializing_ = true;
        // Scripted mode is due at once, but Initialized still waits for the next Tick, which
        // leaves time to add listeners.
        initializedAt_ = Now() + (settings_.mode == AdsMode::Simulated ? settings_.initializeSeconds : 0.0);
    }
    // Must follow the flags and initializedAt_ above, which StartLoad and AnswerTime read. In None
    // mode both loads raise AdsDisabled here, inside Initialize.
    if (settings_.autoLoad) {
        StartLoad(interstitial_);
        StartLoad(rewarded_);
    }
}

void Ads::RestartInterstitialInterval() { lastInterstitialEnd_ = Now(); }

double Ads::InterstitialAllowedFrom() const {
    // The later of two limits counts. With the defaults a fresh launch gives 120, because the
    // initial end time is hugely negative; an interstitial closed at 200 gives 320.
    return std::max(settings_.firstInterstitialDelaySeconds, lastInterstitialEnd_ + settings_.interstitialIntervalSeconds);
}

void Ads::Script(AdFormat format, AdOutcome outcome) { script_[size_t(format)].push_back(outcome); }

// An outcome is taken when a load starts, not when the ad is shown, so a refused Show uses none
// up.
AdOutcome Ads::NextOutcome(AdFormat format) {
    if (settings_.mode != AdsMode::Scripted) return AdOutcome::Ready;
    auto& queue = script_[size_t(format)];
    if (queue.empty()) return AdOutcome::NotReady;
    const AdOutcome next = queue.front();
    queue.pop_front();
    return next;
}

double Ads::AnswerTime() const {
    // A load asked for during start-up counts from its end. With the defaults, Initialize at 10.0
    // ends at 10.5 and its automatic loads answer at 11.5.
    const double from = initialized_ ? Now() : std::max(Now(), initializedAt_);
    return from + (settings_.mode == AdsMode::Simulated ? settings_.loadSeconds : 0.0);
}

const std::string& Ads::UnitId(AdFormat format) const {
    switch (format) {
    case AdFormat::Interstitial: return settings_.interstitialUnitId;
    case AdFormat::Rewarded: return settings_.rewardedUnitId;
    case AdFormat::Banner: break;
    }
    return settings_.bannerUnitId;
}

std::shared_ptr<BannerView> Ads::CreateBanner(BannerSize size, BannerPosition position) {
    std::shared_ptr<BannerView> view(new BannerView(*this, size, position));
    // This reference keeps the view alive and loading even if the caller drops its own, until
    // Destroy removes it.
    banners_.push_back(view);
    AdError error = AdError::NoFill;
    bool fails = false;
    if (settings_.mode == AdsMode::None) {
        fails = true;
        error = AdError::AdsDisabled;
    } else if (!initializing_ && !initialized_) {
        fails = true;
        error = AdError::NotInitialized;
    } else {
        view->outcome_ = NextOutcome(AdFormat::Banner);
        view->readyAt_ = AnswerTime();
    }
    if (fails) {
        view->state_ = BannerView::State::Failed;
        std::weak_ptr<BannerView> weak = view;
        // Deferred to the next Tick because nobody can listen to a view that has not been returned
        // yet. The weak pointer and the state test drop the answer if the view is destroyed first.
        deferred_.push_back([weak, error] {
            if (auto v = weak.lock(); v && v->state_ == BannerView::State::Failed) v->LoadFailed.Raise(error);
        });
    }
    return view;
}

void Ads::StartLoad(FullScreenAd& ad) {
    // Failures below leave the state Idle, so a later Load can try again.
    if (ad.state_ != FullScreenAd::State::Idle) return;
    if (settings_.mode == AdsMode::None) {
        ad.LoadFailed.Raise(AdError::AdsDisabled);
        return;
    }
    if (!initializing_ && !initialized_) {
        ad.LoadFailed.Raise(AdError::NotInitialized);
        return;
    }
    ad.outcome_ = NextOutcome(ad.format_);
    ad.state_ = FullScreenAd::State::Loading;
    ad.readyAt_ = AnswerTime();
}

void Ads::StartShow(FullScreenAd& ad) {
    const auto refuse = [&ad](std::string reason) { ad.FailedToShow.Raise(reason); };
    if (IsShowingFullScreenAd()) return refuse("another ad is on screen");
    if (ad.state_ != FullScreenAd::State::Loaded) return refuse("no ad is loaded");
    const double now = Now();
    // A refusal here keeps the ad Loaded, so it can be shown once the interval has passed.
    if (ad.format_ == AdFormat::Interstitial && now < InterstitialAllowedFrom())
        return refuse("the interstitial interval has not elapsed");
    if (ad.outcome_ == AdOutcome::FailToShow) {
        // The network took the ad but could not play it; that answer comes from the SDK, later.
        ad.state_ = FullScreenAd::State::Idle;
        FullScreenAd* target = &ad;
        deferred_.push_back([this, target] {
            target->FailedToShow.Raise(std::string("the ad could not be played"));
            if (settings_.autoLoad) StartLoad(*target);
        });
        return;
    }
    ad.state_ = FullScreenAd::State::Showing;
    ad.announced_ = false;
    const bool scriptedEnd = ad.outcome_ == AdOutcome::CloseEarly || ad.outcome_ == AdOutcome::Complete;
    const double length = ad.format_ == AdFormat::Interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds;
    // A scripted end is due at once, yet the ad lasts two Ticks: the first announces it, the
    // second ends it. Set before BuildCard, which works out the first countdown number from it.
    ad.endsAt_ = scriptedEnd ? now : now + length;
    BuildCard(ad);
}

void Ads::EndShow(FullScreenAd& ad, bool watchedToEnd) {
    // Makes a second close harmless, such as a press after the timer has already ended the ad.
    if (ad.state_ != FullScreenAd::State::Showing) return;
    if (!ad.announced_) {
        // Closed before the SDK had announced it: the game still hears it opened.
        ad.announced_ = true;
        ad.Opening.Raise(AdInfo{"Simulated", UnitId(ad.format_)});
        ad.Shown.Raise();
        // A listener may have ended the ad through a nested call, which has then done everything
        // below.
        if (ad.state_ != FullScreenAd::State::Showing) return;
    }
    // Idle has to come before StartLoad, which ignores an ad in any other state.
    ad.state_ = FullScreenAd::State::Idle;
    RemoveCard();
    const bool rewarded = ad.format_ == AdFormat::Rewarded && watchedToEnd;
    if (ad.format_ == AdFormat::Interstitial || (rewarded && settings_.rewardedRestartsInterstitialInterval))
        lastInterstitialEnd_ = Now();
    // Reloading comes before the callbacks, so a Closed listener already finds the ad loading. In
    // Scripted mode the next outcome is taken here, and one queued from Closed is too late for
    // this load.
    if (settings_.autoLoad) StartLoad(ad);
    if (rewarded) ad.Completed.Raise();
    ad.Closed.Raise();
}

void Ads::TickFullScreen(FullScreenAd& ad, double now) {
    switch (ad.state_) {
    case FullScreenAd::State::Loading:
        if (now < ad.readyAt_) return;
        if (ad.outcome_ == AdOutcome::NotReady) {
            ad.state_ = FullScreenAd::State::Idle;
            ad.LoadFailed.Raise(AdError::NoFill);
        } else {
            ad.state_ = FullScreenAd::State::Loaded;
            ad.Loaded.Raise();
        }
        return;
    case FullScreenAd::State::Showing:
        // Announcing comes before the time check, so even an ad already due to end is reported as
        // opened first.
        if (!ad.announced_) {
            ad.announced_ = true;
            ad.Opening.Raise(AdInfo{"Simulated", UnitId(ad.format_)});
            if (ad.state_ == FullScreenAd::State::Showing) ad.Shown.Raise();
        } else if (now >= ad.endsAt_) {
            EndShow(ad, ad.outcome_ != AdOutcome::CloseEarly);
        } else {
            UpdateCard(ad);
        }
        return;
    case FullScreenAd::State::Idle:
    case FullScreenAd::State::Loaded: return;
    }
}

void Ads::Tick() {
    if (!deferred_.empty()) {
        std::vector<std::function<void()>> due;
        // Swapped out so that an answer can queue another one without changing the list being
        // walked; the new one waits for the next Tick.
        due.swap(deferred_);
        for (auto& answer : due) answer();
    }
    const double now = Now();
    // Comes before the ads, since a load requested during start-up can be due in the same Tick and
    // Initialized should be heard first.
    if (initializing_ && now >= initializedAt_) {
        initializing_ = false;
        initialized_ = true;
        Initialized.Raise();
    }
    TickFullScreen(interstitial_, now);
    TickFullScreen(rewarded_, now);
    // A listener may make or destroy banners: walk a copy, and only when one is due (a steady frame
    // allocates nothing).
    const bool due = std::any_of(banners_.begin(), banners_.end(), [now](const std::shared_ptr<BannerView>& view) {
        return view->state_ == BannerView::State::Loading && now >= view->readyAt_;
    });
    if (!due) return;
    const std::vector<std::shared_ptr<BannerView>> banners = banners_;
    for (const auto& view : banners) {
        // Tested again because a listener earlier in this loop may have destroyed this view.
        if (view->state_ == BannerView::State::Loading && now >= view->readyAt_) {
            if (view->outcome_ == AdOutcome::NotReady) {
                view->state_ = BannerView::State::Failed;
                view->LoadFailed.Raise(AdError::NoFill);
            } else {
                view->state_ = BannerView::State::Loaded;
                // If Show was called while loading, the panel is put up here, before Loaded is
                // raised.
                view->Sync();
                view->Loaded.Raise();
            }
        }
    }
}

// --- FullScreenAd -------------------------------------------------------------------------------

void FullScreenAd::Load() {
    if (owner_.HandOff([this] { Load(); })) return;
    owner_.StartLoad(*this);
}

// Applies the same tests as StartShow. An ad scripted as FailToShow still counts as ready, because
// its failure appears only after Show.
bool FullScreenAd::IsReady() const {
    if (state_ != State::Loaded || owner_.IsShowingFullScreenAd()) return false;
    return format_ != AdFormat::Interstitial || owner_.Now() >= owner_.InterstitialAllowedFrom();
}

void FullScreenAd::Show() {
    if (owner_.HandOff([this] { Show(); })) return;
    owner_.StartShow(*this);
}

double FullScreenAd::SecondsLeft() const {
    // Clamped because the end time can pass before the Tick that closes the card.
    return state_ == State::Showing ? std::max(0.0, endsAt_ - owner_.Now()) : 0.0;
}

// --- BannerView ---------------------------------------------------------------------------------

BannerView::~BannerView() = default;

// Standard gives 320 × 1.5 = 480 by 50 × 1.5 = 75; the rectangle gives 450 by 375.
Vector2 BannerView::CanvasSize(BannerSize size) {
    // 1.5 canvas units per dp: about a phone's density on the 1080-line reference canvas.
    return size == BannerSize::MediumRectangle ? Vector2{450.0f, 375.0f} : Vector2{480.0f, 75.0f};
}

GameObject* BannerView::Panel() const { return panel_.Get(); }

void BannerView::SetPosition(BannerPosition position) {
    position_ = position;
    Sync();
}

// May be called before the banner has loaded: the wish is stored and Tick's Sync acts on it.
void BannerView::Show() {
    shown_ = true;
    Sync();
}

void BannerView::Hide() {
    shown_ = false;
    Sync();
}

void BannerView::Destroy() {
    if (state_ == State::Destroyed) return;
    state_ = State::Destroyed;
    shown_ = false;
    if (!owner_) return;
    // Kept in a local, since owner_ is cleared next and the view itself may be gone after the
    // erase.
    Ads& owner = *owner_;
    owner_ = nullptr;
    if (GameObject* panel = panel_.Get()) owner.runtime_.Destroy(*panel);
    panel_.Reset();
    // Last: this may release the final reference to the view.
    auto& list = owner.banners_;
    std::erase_if(list, [this](const std::shared_ptr<BannerView>& v) { return v.get() == this; });
}

// Brings the panel in line with the state and can be repeated freely. The panel is built on first
// need, and hiding only deactivates it for reuse. Building comes before placing, which finds the
// panel through panel_, and activation comes last so it appears in position.
void BannerView::Sync() {
    if (!owner_) return;
    GameObject* panel = panel_.Get();
    if (IsVisible()) {
        if (!panel) panel = &owner_->BuildBannerPanel(*this);
        owner_->PlaceBannerPanel(*this);
        panel->SetActive(true);
    } else if (panel) {
        panel->SetActive(false);
    }
}

} // namespace Platform::Ads
