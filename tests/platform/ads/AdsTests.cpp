// The simulated ads SDK: scripted outcomes through every callback path, the placeholder cards and
// their close button, interstitial pacing on a manual clock, the None mode, and main-thread callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/core/Clickable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiTestSupport.h"

namespace {

using namespace Platform;
using namespace Platform::Ads;

// Zero delay and interval take the pacing out, so a loaded interstitial is ready at once. With
// autoLoad off, the event log holds just the loads a test asks for.
AdsSettings ScriptedSettings() {
    AdsSettings s;
    s.mode = AdsMode::Scripted;
    s.firstInterstitialDelaySeconds = 0.0;
    s.interstitialIntervalSeconds = 0.0;
    s.autoLoad = false;
    return s;
}

// Turns the signals of both full-screen ads into one space-separated string, so a single
// comparison checks which callbacks came, how often and in what order. A test calls Install, then
// Initialize, steps frames with ui.Frame or Run, and collects the result with Take.
class AdsTest : public ::testing::Test {
protected:
    UiTest::UiFixture ui;
    std::unique_ptr<Platform::Ads::Ads> ads;
    std::string events;
    std::vector<std::thread::id> threads;
    // Declared last and so destroyed first, while the ads object and the strings its handlers
    // write to still exist.
    ConnectionSet connections;

    // Subscribes before the test can call Initialize, because in None mode the callbacks are
    // raised inside that call and later subscribers would miss them.
    void Install(AdsSettings settings) {
        ads = Platform::Ads::Ads::Install(ui.test.runtime, std::move(settings));
        connections.Add(ads->Initialized.Connect([this] { Note("Initialized"); }));
        Watch("I.", ads->Interstitial());
        Watch("R.", ads->Rewarded());
    }
    // Records the calling thread beside the text, which lets the threading test check where each
    // callback ran.
    void Note(const std::string& what) {
        events += (events.empty() ? "" : " ") + what;
        threads.push_back(std::this_thread::get_id());
    }
    // The prefix tells the two formats apart in the shared log. The handlers capture it by value
    // because they outlive this call.
    void Watch(const std::string& prefix, FullScreenAd& ad) {
        connections.Add(ad.Loaded.Connect([this, prefix] { Note(prefix + "Loaded"); }));
        connections.Add(ad.LoadFailed.Connect(
            [this, prefix](AdError e) { Note(prefix + "LoadFailed:" + std::string(AdErrorName(e))); }));
        connections.Add(ad.Opening.Connect([this, prefix](const AdInfo&) { Note(prefix + "Opening"); }));
        connections.Add(ad.Shown.Connect([this, prefix] { Note(prefix + "Shown"); }));
        connections.Add(ad.FailedToShow.Connect([this, prefix](const std::string&) { Note(prefix + "FailedToShow"); }));
        connections.Add(ad.Completed.Connect([this, prefix] { Note(prefix + "Completed"); }));
        connections.Add(ad.Closed.Connect([this, prefix] { Note(prefix + "Closed"); }));
    }
    // Empties the log as it returns it, so each expectation covers just the events since the last
    // Take.
    std::string Take() { return std::exchange(events, std::string()); }
    // Steps whole frames until the time is used up. The 1e-9 absorbs rounding in the running sum:
    // ten additions of 0.1 give slightly less than 1.0, and without the slack Run(1.0) would play
    // an eleventh frame.
    void Run(double seconds, double dt = 0.1) {
        for (double t = 0.0; t < seconds - 1e-9; t += dt) {
            ui.input.NewFrame();
            ui.test.Frame(dt);
        }
    }
    GameObject* Find(const char* name) const { return ui.test.runtime.Find(name); }
    // Dereferences the result of Find unchecked, so the named object must exist when this is
    // called.
    Vector2 CentreOf(const char* name) const { return Ui::RectTransform::Of(*Find(name))->ScreenRect().Center(); }
};

// The ready field is the answer IsReady must give after the load and before Show.
struct ScriptCase {
    AdFormat format;
    AdOutcome outcome;
    bool ready;
    const char* expected;
};

TEST_F(AdsTest, ScriptedOutcomesDriveEachCallbackPath) {
    // NotReady already fails at the load, while the other outcomes load normally and differ once
    // Show is called. Completed, the event that earns a reward, appears in one row alone: a
    // rewarded ad that plays to its end. An interstitial gives the same events whether it is
    // closed early or not.
    const ScriptCase cases[] = {
        {AdFormat::Interstitial, AdOutcome::NotReady, false, "I.LoadFailed:NoFill I.FailedToShow"},
        {AdFormat::Interstitial, AdOutcome::FailToShow, true, "I.Loaded I.FailedToShow"},
        {AdFormat::Interstitial, AdOutcome::CloseEarly, true, "I.Loaded I.Opening I.Shown I.Closed"},
        {AdFormat::Interstitial, AdOutcome::Complete, true, "I.Loaded I.Opening I.Shown I.Closed"},
        {AdFormat::Rewarded, AdOutcome::NotReady, false, "R.LoadFailed:NoFill R.FailedToShow"},
        {AdFormat::Rewarded, AdOutcome::FailToShow, true, "R.Loaded R.FailedToShow"},
        {AdFormat::Rewarded, AdOutcome::CloseEarly, true, "R.Loaded R.Opening R.Shown R.Closed"},
        {AdFormat::Rewarded, AdOutcome::Complete, true, "R.Loaded R.Opening R.Shown R.Completed R.Closed"},
    };
    Install(ScriptedSettings());
    ads->Initialize();
    ui.Frame();
    EXPECT_EQ(Take(), "Initialized");
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(std::string(c.expected));
        FullScreenAd& ad = c.format == AdFormat::Interstitial ? ads->Interstitial() : ads->Rewarded();
        // Every row queues one outcome and uses it up, which leaves the script empty for the load
        // after the loop.
        ads->Script(c.format, c.outcome);
        ad.Load();
        ui.Frame();
        EXPECT_EQ(ad.IsReady(), c.ready);
        ad.Show();
        for (int i = 0; i < 3; ++i) ui.Frame();
        EXPECT_EQ(Take(), c.expected);
        EXPECT_FALSE(ad.IsShowing());
        EXPECT_EQ(Find("AdCard"), nullptr);
    }
    // An empty script loads nothing.
    ads->Rewarded().Load();
    ui.Frame();
    EXPECT_EQ(Take(), "R.LoadFailed:NoFill");
}

TEST_F(AdsTest, ReadyCardPlaysOutAndItsCloseButtonEndsItEarly) {
    int gameClicks = 0;
    ui.Load([&](Scene& scene) {
        // A game button right under the card's middle: the card must take the tap.
        Ui::Button& under = Ui::CreateButton(Ui::CreateCanvas(scene, "Game"), "Under", "Under");
        under.onClick.AddCall([&] { ++gameClicks; });
    });
    Install(ScriptedSettings());
    // Two entries, one for each of the two loads in this test.
    ads->Script(AdFormat::Rewarded, AdOutcome::Ready);
    ads->Script(AdFormat::Rewarded, AdOutcome::Ready);
    ads->Initialize();
    ads->Rewarded().Load();
    ui.Frame();
    ui.Frame();
    Take();

    ads->Rewarded().Show();
    ui.Frame();
    EXPECT_EQ(Take(), "R.Opening R.Shown");
    ASSERT_NE(Find("AdCloseButton"), nullptr);
    EXPECT_EQ(Find("AdCountdown")->GetComponent<Ui::Label>()->Text(), "Reward in 5");
    ui.Tap(CentreOf("AdCard"));
    EXPECT_EQ(gameClicks, 0);
    // Leaves about half a second of the five, which the countdown rounds up to 1. The next 0.6 s
    // carries it past the end, where the reward comes before the close.
    Run(4.5);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(Find("AdCountdown")->GetComponent<Ui::Label>()->Text(), "Reward in 1");
    Run(0.6);
    EXPECT_EQ(Take(), "R.Completed R.Closed");
    EXPECT_EQ(Find("AdCloseButton"), nullptr);

    // The second one is closed by a tap on its close button before the reward.
    ads->Rewarded().Load();
    ui.Frame();
    ads->Rewarded().Show();
    ui.Frame();
    Run(2.0);
    ui.Tap(CentreOf("AdCloseButton"));
    EXPECT_EQ(Take(), "R.Loaded R.Opening R.Shown R.Closed");
    EXPECT_EQ(Find("AdCard"), nullptr);
    // The same middle of the screen as the earlier tap, now without a card. The click arriving
    // here proves that the button was live before and that the card had blocked it.
    ui.Tap({960, 540});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdsTest, InterstitialsWaitTwoMinutesAfterLaunchAndBetweenAds) {
    Install(AdsSettings{}); // Simulated, the shipped pacing
    ads->Initialize();
    Run(2.0);
    EXPECT_EQ(Take(), "Initialized I.Loaded R.Loaded");
    FullScreenAd& interstitial = ads->Interstitial();
    EXPECT_TRUE(interstitial.IsLoaded());
    EXPECT_FALSE(interstitial.IsReady());
    // The waits add up from launch: 2 + 117 = 119 s is just short of the two minutes, and the 1.5
    // s further down brings it to 120.5 s.
    Run(117.0); // 119 s since launch
    EXPECT_FALSE(interstitial.IsReady());
    interstitial.Show();
    EXPECT_EQ(Take(), "I.FailedToShow");
    EXPECT_TRUE(interstitial.IsLoaded()); // refused, not spent
    Run(1.5);
    ASSERT_TRUE(interstitial.IsReady());

    interstitial.Show();
    EXPECT_FALSE(ads->Rewarded().IsReady()); // one card at a time
    Run(5.2); // the countdown closes the card itself
    EXPECT_EQ(Take(), "I.Opening I.Shown I.Closed");
    // Read a little after the card really closed, since the run goes on past the countdown. The
    // checks below leave margins of half a second or more for this.
    const double closedAt = ui.test.runtime.GetTime().RealtimeSinceStartup();
    Run(2.0);
    EXPECT_EQ(Take(), "I.Loaded");
    EXPECT_FALSE(interstitial.IsReady());

    // A rewarded video watched a minute later starts the interval again.
    Run(60.0);
    ads->Rewarded().Show();
    Run(5.5);
    EXPECT_EQ(Take(), "R.Opening R.Shown R.Completed R.Closed");
    const double rewardedAt = ui.test.runtime.GetTime().RealtimeSinceStartup();
    // Stops 121 s after the interstitial closed. Its own two minutes are over by then, so the
    // refusal can only come from the rewarded video. With closedAt as 0, rewardedAt is 67.5, this
    // run lasts 53.5 s and the next one 67 s, ending 120.5 s after the video.
    Run(closedAt + 121.0 - rewardedAt);
    EXPECT_FALSE(interstitial.IsReady());
    Run(rewardedAt + 120.5 - ui.test.runtime.GetTime().RealtimeSinceStartup());
    EXPECT_TRUE(interstitial.IsReady());
}

TEST_F(AdsTest, NoneModeAnswersEveryRequestAtOnce) {
    AdsSettings settings;
    settings.mode = AdsMode::None;
    Install(settings);
    ads->Initialize();
    // No frame has run yet: in this mode the answers come during the call itself, unlike the
    // scripted mode, where they wait for a frame.
    EXPECT_EQ(Take(), "Initialized I.LoadFailed:AdsDisabled R.LoadFailed:AdsDisabled");
    for (FullScreenAd* ad : {&ads->Interstitial(), &ads->Rewarded()}) {
        ad->Load();
        EXPECT_FALSE(ad->IsReady());
        ad->Show();
    }
    EXPECT_EQ(Take(), "I.LoadFailed:AdsDisabled I.FailedToShow R.LoadFailed:AdsDisabled R.FailedToShow");

    std::shared_ptr<BannerView> banner = ads->CreateBanner();
    std::string failure;
    connections.Add(banner->LoadFailed.Connect([&](AdError e) { failure = AdErrorName(e); }));
    banner->Show();
    ui.Frame();
    EXPECT_EQ(failure, "AdsDisabled");
    // Long enough to show that a disabled ad is not retried in the background; the empty log below
    // confirms it.
    Run(5.0);
    EXPECT_EQ(banner->Panel(), nullptr);
    EXPECT_EQ(Find("AdCard"), nullptr);
    EXPECT_EQ(Take(), "");
}

TEST_F(AdsTest, CallbacksArriveOnTheMainThreadWhoeverAsks) {
    Install(ScriptedSettings());
    ads->Script(AdFormat::Rewarded, AdOutcome::Complete);
    // The join ends the other thread before the log is read, so the test needs no lock, and
    // anything raised on that thread would already be in the string.
    std::thread([&] {
        ads->Initialize();
        ads->Rewarded().Load();
    }).join();
    EXPECT_EQ(Take(), ""); // nothing raised on the caller's thread
    ui.Frame();
    ui.Frame();
    std::thread([&] { ads->Rewarded().Show(); }).join();
    // The Show request is still waiting for a frame, so the ad has not been used up.
    EXPECT_TRUE(ads->Rewarded().IsLoaded());
    for (int i = 0; i < 4; ++i) ui.Frame();
    EXPECT_EQ(Take(), "Initialized R.Loaded R.Opening R.Shown R.Completed R.Closed");
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdsTest, BannersShowAtTheirPlaceOnceLoaded) {
    Install(AdsSettings{});
    ads->Initialize();
    std::shared_ptr<BannerView> banner = ads->CreateBanner(BannerSize::Standard, BannerPosition::TopCenter);
    int loaded = 0, clicks = 0;
    connections.Add(banner->Loaded.Connect([&] { ++loaded; }));
    connections.Add(banner->Clicked.Connect([&] { ++clicks; }));
    banner->Show();
    Run(1.0);
    EXPECT_EQ(banner->Panel(), nullptr); // still loading: initialising 0.5 s, loading 1 s
    Run(1.0);
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(banner->Panel(), nullptr);
    ui.Frame();
    Ui::Rect rect = Ui::RectTransform::Of(*banner->Panel())->ScreenRect();
    EXPECT_FLOAT_EQ(rect.Center().x, 960.0f);
    // The y axis points up, so a banner at the top has its maximum y at the screen height of 1080.
    EXPECT_FLOAT_EQ(rect.Max().y, 1080.0f);
    EXPECT_FLOAT_EQ(rect.width, 480.0f);
    ui.Tap(rect.Center());
    EXPECT_EQ(clicks, 1);

    // The game swaps it for a medium rectangle at the top right; the old one is only hidden.
    banner->Hide();
    std::shared_ptr<BannerView> big = ads->CreateBanner(BannerSize::MediumRectangle, BannerPosition::TopRight);
    big->Show();
    // The SDK is already initialised, so this banner needs just its own 1 s of loading.
    Run(1.1);
    ui.Frame();
    // Hide keeps the panel and switches it off, whereas Destroy below makes Panel() return null.
    EXPECT_FALSE(banner->Panel()->ActiveSelf());
    rect = Ui::RectTransform::Of(*big->Panel())->ScreenRect();
    EXPECT_FLOAT_EQ(rect.Max().x, 1920.0f);
    EXPECT_FLOAT_EQ(rect.Max().y, 1080.0f);
    EXPECT_FLOAT_EQ(rect.height, 375.0f);

    big->Destroy();
    ui.Frame();
    EXPECT_EQ(big->Panel(), nullptr);
    big->Show(); // a dead handle does nothing
    ui.Frame();
    EXPECT_EQ(big->Panel(), nullptr);
}

TEST_F(AdsTest, UnusableTimesFallBackToTheDefaults) {
    AdsSettings settings;
    // NaN fails every ordered comparison, so a check for negative values alone would let it
    // through. The -1 below covers the plain case, and each field brings its own warning.
    settings.loadSeconds = std::nan("");
    settings.rewardedSeconds = -1.0;
    TestSupport::LogCapture log;
    Install(settings);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(ads->Settings().loadSeconds, AdsSettings{}.loadSeconds);
    ads->Initialize();
    Run(2.0);
    EXPECT_TRUE(ads->Rewarded().IsReady());
    ads->Rewarded().Show();
    // The rewarded time is checked by its effect: with the default restored, the video completes
    // within 5.5 s.
    Run(5.5);
    EXPECT_EQ(Take(), "Initialized I.Loaded R.Loaded R.Opening R.Shown R.Completed R.Closed");
}

TEST(AdsMode, ParsesItsNames) {
    // Names are accepted with a small or a capital first letter, and an unknown one gives an empty
    // optional, not a default mode.
    EXPECT_EQ(AdsModeFromName("none"), AdsMode::None);
    EXPECT_EQ(AdsModeFromName("Scripted"), AdsMode::Scripted);
    EXPECT_EQ(AdsModeFromName("Simulated"), AdsMode::Simulated);
    EXPECT_EQ(AdsModeFromName("live"), std::nullopt);
}

} // namespace
