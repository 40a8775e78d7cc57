#pragma once
// Puts the game together on a runtime: the wallet, input, physics, the game's sounds, audio, tweens, the UI (its
// draw list handed to a renderer when one is installed), the ads SDK, the analytics reporter, the
// connection check, the settings store's syncs and the scenes. The app, every benchmark and every
// whole-game test fixture build the game through this, so what is measured and tested is what ships.
// The clock is the runtime's own: the caller makes the runtime from a manual clock (headless, tests)
// or a real one (a window), and adds its window and renderer itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/GameInitializer/InternetConnection.h"
#include "platform/core/Event.h"
#include "platform/ads/AdTypes.h"
#include "platform/analytics/AnalyticsReporter.h"

namespace Platform {
class AudioClips;
class AudioSystem;
class Input;
class PhysicsSystem;
class PrefsStore;
class Runtime;
class TweenSystem;
namespace Ads {
class Ads;
}
namespace Ui {
class UiSystem;
}
} // namespace Platform

namespace Vordane {
class GameSounds;
namespace Menu {
class Wallet;
}

struct ScriptedAd {
    Platform::Ads::AdFormat format = Platform::Ads::AdFormat::Interstitial;
    Platform::Ads::AdOutcome outcome = Platform::Ads::AdOutcome::Ready;
};

struct GameSettings {
    // Headless: silent audio (mixed offline when recording). Otherwise the sound device, when there is one.
    bool headless = true;
    // Required. Outlives the game: the caller syncs it for the last time and may dump it afterwards.
    Platform::PrefsStore* store = nullptr;
    // Scripted ads serve only `adOutcomes`, in order per format, with no pacing between interstitials.
    Platform::Ads::AdsSettings ads;
    std::vector<ScriptedAd> adOutcomes;
    // The page the connection check asks for; empty keeps the check's default.
    std::string site;
    // The game's page a high rating opens; empty keeps the game's own.
    std::string ratePage;
    // Makes the check's request; empty: a real http(s) GET on a worker thread.
    std::function<std::unique_ptr<ConnectionProbe>()> connectionProbe;
    // No reporter when unset (what reads it does without).
    std::optional<Platform::Analytics::AnalyticsSettings> analytics;
    // Synthesise every clip up front rather than in the middle of a drive.
    bool preloadClips = true;
};

class GameAssembly {
public:
    // Call before the first scene is loaded. The runtime must outlive the assembly.
    GameAssembly(Platform::Runtime& runtime, const GameSettings& settings);
    // Shuts the runtime's scenes down first, so nothing outlives the services it used.
    ~GameAssembly();
    GameAssembly(const GameAssembly&) = delete;
    GameAssembly& operator=(const GameAssembly&) = delete;

    Platform::Runtime& Runtime() const { return *runtime_; }
    Platform::Input& Input() const { return *input_; }
    Platform::PrefsStore& Store() const { return *store_; }
    Platform::Ads::Ads& Ads() const { return *ads_; }

private:
    void KeepSavesDurable();

    Platform::Runtime* runtime_;
    Platform::PrefsStore* store_;
    std::unique_ptr<Platform::Input> input_;
    std::unique_ptr<Platform::PhysicsSystem> physics_;
    std::unique_ptr<Platform::AudioClips> clips_;
    std::unique_ptr<Platform::AudioSystem> audio_;
    std::unique_ptr<Platform::TweenSystem> tweens_;
    std::unique_ptr<Platform::Ui::UiSystem> ui_;
    std::unique_ptr<Platform::Ads::Ads> ads_;
    std::unique_ptr<Platform::Analytics::AnalyticsReporter> analytics_;
    std::unique_ptr<GameSounds> sounds_;
    std::unique_ptr<Menu::Wallet> wallet_;
    Platform::ConnectionSet storeSyncs_;
    std::vector<std::uint64_t> hooks_;
};

} // namespace Vordane
