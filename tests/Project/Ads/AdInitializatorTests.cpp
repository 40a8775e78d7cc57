// The ad service over the scripted SDK: interstitial answers and the banner after them, rewarded
// answers (exactly one per request), the free-money video crediting the wallet, banner switches, and
// a runtime without an SDK where nothing waits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Wallet/Currency.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using namespace Platform::Ads;
using Vordane::Ads::AdInitializator;
using Answers = std::vector<bool>;

// Fixture for the ad service. A test calls InstallSdk first if it wants an SDK, then Build, then
// Prepare before each request that should find an ad loaded. The counters are fed by signals, so
// tests can tell one answer from two.
class AdServiceTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime test;
    std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
    std::unique_ptr<Vordane::Menu::Wallet> walletService = Vordane::Menu::Wallet::Install(test.runtime);
    std::unique_ptr<Platform::Ads::Ads> sdk;
    AdInitializator* ads = nullptr;
    Vordane::Menu::Currency* wallet = nullptr;
    int allowed = 0;      // scene activations allowed
    int freeRewards = 0;  // free-money videos finished
    int ended = 0;        // interstitials ended
    // These handlers capture the fixture, so they are cleared before anything else is torn down.
    ConnectionSet counting;

    AdServiceTest() { test.runtime.SetService(store.get()); }
    // The order matters: the handlers go first, the SDK goes while the runtime still runs, and the
    // wallet service outlives the shutdown of the scene that uses it. The store is registered by
    // raw pointer and is destroyed before the runtime, being declared after it, so its
    // registration is withdrawn here.
    ~AdServiceTest() override {
        counting.Clear();
        sdk.reset();
        test.runtime.Shutdown();
        walletService.reset();
        test.runtime.SetService<PrefsStore>(nullptr);
    }

    void InstallSdk() {
        AdsSettings settings{.mode = AdsMode::Scripted};
        // With no first delay and no interval, timing cannot refuse an interstitial, and with
        // autoLoad off an ad loads only when something asks for it. Each test thus decides what is
        // ready.
        settings.firstInterstitialDelaySeconds = 0.0;
        settings.interstitialIntervalSeconds = 0.0;
        settings.autoLoad = false;
        sdk = Platform::Ads::Ads::Install(test.runtime, settings);
        sdk->Script(AdFormat::Banner, AdOutcome::Ready);
    }
    // A scene with the ad service and a wallet, started; `prepare` sets fields before Start.
    void Build(std::function<void(AdInitializator&)> prepare = {}) {
        test.Load([&](Scene& s) {
            ads = &s.CreateObject("Ads").AddComponent<AdInitializator>();
            wallet = &s.CreateObject("Wallet").AddComponent<Vordane::Menu::Currency>();
            if (prepare) prepare(*ads);
        });
        // Connected after the scene is loaded, so signals raised during the load itself are not
        // counted.
        counting.Add(SceneEvents::OnAllowSceneActivation.Connect([this] { ++allowed; }));
        counting.Add(Vordane::Menu::MenuUIEvents::OnFreeRewardFinished.Connect([this] { ++freeRewards; }));
        counting.Add(ads->InterstitialEnded.Connect([this] { ++ended; }));
        test.Frames(2); // the SDK initialises and the banner loads
    }
    // The next ad of this format loads with this outcome.
    void Prepare(AdFormat format, AdOutcome outcome) {
        // The outcome is scripted before Load so that this load picks it up; the frame afterwards
        // lets it finish. Anything but Interstitial goes to the rewarded slot.
        sdk->Script(format, outcome);
        (format == AdFormat::Interstitial ? sdk->Interstitial() : sdk->Rewarded()).Load();
        test.Frame();
    }
    // The banner is null before the service has started and when there is no SDK, hence the check
    // first.
    bool BannerShown() const { return ads->Banner() && ads->Banner()->IsShown(); }
    int Dollars() const { return wallet->Dollars(); }
};

TEST_F(AdServiceTest, InterstitialThatCannotShowAnswersAtOnce) {
    InstallSdk();
    Build();
    struct Case {
        const char* name;
        bool interstitialsOn;
        bool ready;
    };
    const Case cases[] = {{"nothing loaded", true, false}, {"interstitials off, one ready", false, true}};
    int calls = 0, expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->_showInterstitial = c.interstitialsOn;
        if (c.ready) Prepare(AdFormat::Interstitial, AdOutcome::Complete);
        allowed = 0;
        // False means that no ad was shown, not that the callback was dropped: it has already run
        // when the call returns, with no frame in between.
        EXPECT_FALSE(ads->TryShowInterstitial([&] { ++calls; }));
        EXPECT_EQ(calls, ++expected);
        EXPECT_EQ(allowed, 1);
        EXPECT_TRUE(BannerShown());
        // Gives a late second answer time to arrive. It would push calls past expected, which the
        // next pass or the last check would notice.
        test.Frames(3);
    }
    // An interstitial shown later with no one waiting calls none of the answered callbacks again.
    ads->_showInterstitial = true;
    // The interstitial refused in the second case is still loaded, so this call shows it. Its
    // close raises ended to 1 while calls stays at 2, one for each refused request.
    ads->ShowInterstitial();
    test.Frames(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(calls, expected);
}

TEST_F(AdServiceTest, ClosedInterstitialAnswersOnceAndBringsTheBannerBackOnlyWithoutACallback) {
    InstallSdk();
    Build();
    for (const bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without a callback");
        Prepare(AdFormat::Interstitial, AdOutcome::Complete);
        // Cleared after Prepare, which runs a frame of its own, so the counts cover this request
        // alone.
        allowed = ended = 0;
        int calls = 0;
        ASSERT_TRUE(ads->TryShowInterstitial(withCallback ? std::function<void()>([&] { ++calls; }) : nullptr));
        EXPECT_FALSE(BannerShown());
        EXPECT_EQ(allowed, 0) << "the scene waits for the ad";
        test.Frames(3);
        EXPECT_EQ(calls, withCallback ? 1 : 0);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(allowed, 1);
        // With a callback the banner stays hidden after the close, and the caller has to ask for
        // it; without one the service restores it.
        EXPECT_EQ(BannerShown(), !withCallback);
        ads->ShowBanner();
    }
}

TEST_F(AdServiceTest, InterstitialRequestsReplaceOrKeepTheWaitingCallback) {
    InstallSdk();
    Build();
    int first = 0, second = 0, third = 0;
    // Answered at once (nothing ready), then replaced by an empty one: the close calls neither.
    EXPECT_FALSE(ads->TryShowInterstitial([&] { ++first; }));
    test.Frame(); // the load it asked for fails
    Prepare(AdFormat::Interstitial, AdOutcome::CloseEarly);
    // The request is accepted with an empty callback, which must also clear the earlier one: if
    // first were still held, the close would raise it to 2.
    ASSERT_TRUE(ads->TryShowInterstitial(nullptr));
    // A request while that ad is on screen is answered now; the ad's own waiter is unchanged.
    EXPECT_FALSE(ads->TryShowInterstitial([&] { ++second; }));
    EXPECT_EQ(second, 1);
    ended = 0;
    test.Frames(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(BannerShown()) << "the request without a callback brings the banner back";

    // A failed show answers the waiter once, with the banner back.
    Prepare(AdFormat::Interstitial, AdOutcome::FailToShow);
    // The show is accepted here and fails only in the frames below, so the answer comes through
    // the waiting callback and not at once.
    ended = 0;
    ASSERT_TRUE(ads->TryShowInterstitial([&] { ++third; }));
    {
        TestSupport::LogCapture log;
        test.Frames(2);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    EXPECT_EQ(third, 1);
    EXPECT_EQ(ended, 1);
    // Unlike a normal close, a failed show restores the banner even though a callback was waiting.
    EXPECT_TRUE(BannerShown());
}

// Answers are collected in a list because a single flag would hide a repeat: a video that answered
// twice would leave {true, true}, not {true}.
TEST_F(AdServiceTest, RewardedRequestGetsExactlyOneAnswer) {
    InstallSdk();
    Build();
    struct Case {
        const char* name;
        std::optional<AdOutcome> outcome; // none: nothing loaded
        Answers expected;
    };
    const Case cases[] = {
        {"not ready", std::nullopt, {false}},
        {"watched to the end", AdOutcome::Complete, {true}},
        {"closed early", AdOutcome::CloseEarly, {false}},
        {"failed to play", AdOutcome::FailToShow, {false}},
    };
    const int balance = Dollars();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.outcome) Prepare(AdFormat::Rewarded, *c.outcome);
        Answers answers;
        TestSupport::LogCapture quiet;
        ads->ShowRewarded([&](bool watched) { answers.push_back(watched); });
        // Only the case with nothing loaded must answer inside the call. The check after four
        // frames then covers all cases and catches a second, late answer.
        if (!c.outcome) {
            EXPECT_EQ(answers, c.expected) << "answered at once";
        }
        test.Frames(4);
        EXPECT_EQ(answers, c.expected);
        EXPECT_TRUE(BannerShown());
    }
    EXPECT_EQ(Dollars(), balance) << "a video with a callback pays nothing itself";
    EXPECT_EQ(freeRewards, 0);
}

TEST_F(AdServiceTest, FreeMoneyVideoCreditsTheWalletOnlyWhenWatched) {
    InstallSdk();
    Build();
    // Amounts are compared with the opening balance, so the test does not depend on what a new
    // wallet holds.
    const int start = Dollars();
    Prepare(AdFormat::Rewarded, AdOutcome::Complete);
    ads->ShowRewarded(500);
    test.Frames(3);
    EXPECT_EQ(Dollars(), start + 500);
    EXPECT_EQ(freeRewards, 1);

    Prepare(AdFormat::Rewarded, AdOutcome::CloseEarly);
    ads->ShowRewarded(300);
    test.Frames(3);
    // A completed video straight after the one closed early shows that the unpaid 300 is not
    // carried over: the balance must stay at start + 500, not reach start + 800.
    Prepare(AdFormat::Rewarded, AdOutcome::Complete);
    bool watched = false;
    ads->ShowRewarded([&](bool w) { watched = w; });
    test.Frames(3);
    EXPECT_TRUE(watched);
    EXPECT_EQ(Dollars(), start + 500) << "an early close and a video with a callback credit nothing";
    EXPECT_EQ(freeRewards, 1);

    ads->ShowRewarded(700); // nothing loaded: no video, no money
    test.Frames(3);
    EXPECT_EQ(Dollars(), start + 500);
}

TEST_F(AdServiceTest, BannerSwitchesWaitForStartAndLeaveNoHandlersBehind) {
    InstallSdk();
    // Build would start the service, so this test loads its own scene and disables the component
    // during the load, which holds back its Start.
    test.Load([&](Scene& s) {
        ads = &s.CreateObject("Ads").AddComponent<AdInitializator>();
        ads->SetEnabled(false); // not started yet
    });
    // A request before Start creates no banner and is not remembered: once enabled, the service
    // comes up with the standard size, not the big one.
    ads->ShowBigBanner();
    EXPECT_EQ(ads->Banner(), nullptr);

    ads->SetEnabled(true);
    test.Frames(2);
    ASSERT_NE(ads->Banner(), nullptr);
    EXPECT_EQ(ads->Banner()->Size(), BannerSize::Standard);
    EXPECT_TRUE(ads->Banner()->IsVisible());
    EXPECT_EQ(sdk->MediationExtras(), (Platform::Ads::Ads::Extras{{"facebook_data_processing_options", ""}}));

    // Holding a reference keeps the old view alive after the service replaces it, so its state and
    // handlers can still be inspected.
    const std::shared_ptr<BannerView> standard = ads->Banner();
    sdk->Script(AdFormat::Banner, AdOutcome::Ready);
    ads->ShowBigBanner();
    EXPECT_FALSE(standard->IsShown());
    // A handler left on the replaced view could still call into the service when that view reports
    // a load.
    EXPECT_EQ(standard->Loaded.Count(), 0u);
    EXPECT_EQ(ads->Banner()->Size(), BannerSize::MediumRectangle);
    EXPECT_EQ(ads->Banner()->Position(), BannerPosition::TopRight);
    EXPECT_TRUE(ads->Banner()->IsShown());

    // With the switch off, SetDefaultBanner still replaces the big banner with a standard one but
    // leaves it hidden.
    ads->_showBanner = false;
    ads->SetDefaultBanner();
    EXPECT_EQ(ads->Banner()->Size(), BannerSize::Standard);
    EXPECT_FALSE(ads->Banner()->IsShown());

    const std::shared_ptr<BannerView> last = ads->Banner();
    // Loading another scene removes the service while the SDK lives on, so its handlers must be
    // gone from the banner and from both full-screen slots.
    test.Load([](Scene&) {}, "Empty");
    EXPECT_EQ(last->Clicked.Count(), 0u);
    EXPECT_EQ(sdk->Interstitial().Closed.Count(), 0u);
    EXPECT_EQ(sdk->Rewarded().Completed.Count(), 0u);
}

TEST_F(AdServiceTest, WithoutAnSdkNothingWaits) {
    // Capture begins before Build because the one expected warning is logged while the service
    // starts.
    TestSupport::LogCapture log;
    Build();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    int calls = 0;
    EXPECT_FALSE(ads->TryShowInterstitial([&] { ++calls; }));
    Answers answers;
    ads->ShowRewarded([&](bool watched) { answers.push_back(watched); });
    const int start = Dollars();
    ads->ShowRewarded(500);
    ads->ShowInterstitial();
    ads->ShowBigBanner();
    test.Frames(3);
    EXPECT_EQ(calls, 1);
    // The two interstitial requests, one with a callback and one without, together allow scene
    // activation once.
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(answers, Answers{false});
    EXPECT_EQ(Dollars(), start);
    EXPECT_EQ(ads->Banner(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "warned once, at start";
}

} // namespace
