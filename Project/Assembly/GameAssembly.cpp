#include "Assembly/GameAssembly.h"

#include "Content/Scenes.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Audio/GameSounds.h"
#include "Scripts/Rewards/RatePopUp.h"
#include "Scripts/Settings/PlayerSettings.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace Vordane {
namespace {

constexpr double PrefsSyncInterval = 5.0; // seconds

Platform::Ads::AdsSettings AdsFor(const GameSettings& settings) {
    Platform::Ads::AdsSettings ads = settings.ads;
    // Scripted runs decide every ad themselves, so the pacing that keeps players from seeing too many
    // is off there.
    if (ads.mode == Platform::Ads::AdsMode::Scripted) {
        ads.firstInterstitialDelaySeconds = 0.0;
        ads.interstitialIntervalSeconds = 0.0;
    }
    return ads;
}

} // namespace

GameAssembly::GameAssembly(Platform::Runtime& runtime, const GameSettings& settings)
    : runtime_(&runtime), store_(settings.store) {
    runtime.SetService(store_);
    wallet_ = Menu::Wallet::Install(runtime);
    input_ = Platform::Input::Install(runtime); // the UI reads it
    physics_ = Platform::PhysicsSystem::Install(runtime);
    clips_ = GameClips::Install(runtime);
    audio_ = settings.headless ? Platform::AudioSystem::Install(runtime, Platform::AudioBackendKind::Silent)
                               : Platform::AudioSystem::Install(runtime);
    tweens_ = Platform::TweenSystem::Install(runtime);
    ui_ = Platform::Ui::UiSystem::Install(runtime);
    // After the UI's own layout hook, so the list is this frame's.
    hooks_.push_back(runtime.AddHook(Platform::FramePhase::Layout, Platform::HookPriority::Late, [&runtime, ui = ui_.get()] {
        if (auto* renderer = runtime.GetService<Platform::Renderer>()) renderer->SubmitOverlay(ui->DrawList());
    }));
    sounds_ = GameSounds::Install(runtime); // hears the UI's presses and the wallet's notices
    Settings::ApplySaved(runtime);           // the settings window's volume, layout and traffic
    KeepSavesDurable();

    ads_ = Platform::Ads::Ads::Install(runtime, AdsFor(settings));
    for (const ScriptedAd& ad : settings.adOutcomes) ads_->Script(ad.format, ad.outcome);
    if (settings.analytics) {
        analytics_ = std::make_unique<Platform::Analytics::AnalyticsReporter>(*settings.analytics);
        runtime.SetService(analytics_.get());
    }
    if (!settings.site.empty()) InternetConnection::SetSite(runtime, settings.site);
    if (!settings.ratePage.empty()) Menu::RatePage::Set(runtime, settings.ratePage);
    if (settings.connectionProbe) InternetConnection::Settings(runtime).makeProbe = settings.connectionProbe;

    RegisterScenes(runtime);
    if (settings.preloadClips) clips_->Preload();
}

// Each set is already in the file; a sync makes it durable. A paused or closing game may be killed at
// any moment, so those sync now, and a periodic sync bounds what a power cut can take to seconds.
void GameAssembly::KeepSavesDurable() {
    Platform::PrefsStore* store = store_;
    storeSyncs_.Add(runtime_->ApplicationPaused.Connect([store](bool paused) {
        if (paused) store->Sync();
    }));
    storeSyncs_.Add(runtime_->ApplicationQuitting.Connect([store] { store->Sync(); }));
    hooks_.push_back(runtime_->AddHook(Platform::FramePhase::FrameEnd, Platform::HookPriority::Default,
                      [store, runtime = runtime_, lastSync = 0.0]() mutable {
                          const double now = runtime->GetTime().RealtimeSinceStartup();
                          if (store->HasUnsyncedWrites() && now - lastSync >= PrefsSyncInterval) {
                              store->Sync();
                              lastSync = now;
                          }
                      }));
}

GameAssembly::~GameAssembly() {
    runtime_->Shutdown();
    sounds_.reset();
    storeSyncs_.Clear();
    for (std::uint64_t hook : hooks_) runtime_->RemoveHook(hook);
    if (analytics_) runtime_->SetService<Platform::Analytics::AnalyticsReporter>(nullptr);
    ads_.reset();
    ui_.reset();
    tweens_.reset();
    audio_.reset();
    clips_.reset();
    physics_.reset();
    input_.reset();
    wallet_.reset();
    runtime_->SetService<Platform::PrefsStore>(nullptr);
}

} // namespace Vordane
