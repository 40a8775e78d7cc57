#pragma once
// Plain types of the simulated ads SDK: modes, formats, errors, scripted outcomes and the settings.
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Ads {

// Simulated: ads load after a short delay and play as placeholder cards.
// None: nothing is ever ready; every request answers at once with its failure callback.
// Scripted: each ad the SDK loads takes the next queued outcome of its format (tests, headless runs).
enum class AdsMode { Simulated, None, Scripted };
std::string_view AdsModeName(AdsMode mode);
// Accepts the names above, any letter case; nullopt for anything else.
std::optional<AdsMode> AdsModeFromName(std::string_view name);

enum class AdFormat { Banner, Interstitial, Rewarded };
std::string_view AdFormatName(AdFormat format);

// Standard: 320 × 50 dp; MediumRectangle: 300 × 250 dp.
enum class BannerSize { Standard, MediumRectangle };
enum class BannerPosition { TopCenter, TopRight, BottomCenter };

enum class AdError { NoFill, NotInitialized, AdsDisabled, AlreadyShowing, IntervalNotElapsed, NotReady };
// The error code's name, as the callbacks' log lines print it ("NoFill").
std::string_view AdErrorName(AdError error);

// What a scripted ad does. Ready: loads and then plays like a simulated one (timer, close button).
// NotReady: its load fails. FailToShow: loads, but showing it fails. CloseEarly: closed by the viewer
// in the frame after it is shown. Complete: watched to the end in the frame after it is shown.
// Banners take Ready (or any other loading outcome) or NotReady.
enum class AdOutcome { Ready, NotReady, FailToShow, CloseEarly, Complete };

// Metadata handed to the opening callbacks.
struct AdInfo {
    std::string network;
    std::string adUnitId;
    std::string ToString() const { return network + " " + adUnitId; }
};

// The SDK's own settings (the app may fill them from its settings store). Seconds are real time: the
// runtime's unscaled clock, so a paused game (time scale 0) does not stall an ad.
struct AdsSettings {
    AdsMode mode = AdsMode::Simulated;
    std::string appId = "simulated-app";
    std::string bannerUnitId = "simulated-banner";
    std::string interstitialUnitId = "simulated-interstitial";
    std::string rewardedUnitId = "simulated-rewarded";

    double initializeSeconds = 0.5; // Initialize → Initialized
    double loadSeconds = 1.0;       // a load request → loaded (Simulated; Scripted answers next frame)
    // No interstitial in the first minutes of a launch, and at least this long between two; players
    // accept an ad at a break, not one on every screen.
    double firstInterstitialDelaySeconds = 120.0;
    double interstitialIntervalSeconds = 120.0;
    // A watched rewarded video counts as an ad break: the interstitial interval starts again.
    bool rewardedRestartsInterstitialInterval = true;
    double interstitialSeconds = 5.0; // the card counts down and closes itself; Close ends it sooner
    double rewardedSeconds = 5.0;     // playing time before the reward
    // Load both full-screen formats once initialised and again after each one is shown.
    bool autoLoad = true;
    int canvasSortOrder = 30000; // above every game canvas
};

} // namespace Platform::Ads
