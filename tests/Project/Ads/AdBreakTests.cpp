// The city's ad timers: the ad break's gauge and warnings through the City scene in free ride, its
// wait for the car at rest, no advertisement while a career level is played, and the city-ads
// count-down pop-up on a scene of its own (its designed delay is minutes long).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Content/Style/Style.h"
#include "Project/Career/CareerRun.h"
#include "Project/CityRun.h"
#include "Project/Shell/ShellRun.h"
#include "Scripts/Ads/AdBreak.h"
#include "Scripts/Ads/AdInitializator.h"
#include "platform/ads/Ads.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"

namespace {

using namespace TestSupport;
using Platform::Ads::AdFormat;
using Platform::Ads::AdOutcome;
using Vordane::Menu::DailyReward::AdBreak;
using Vordane::Menu::DailyReward::CityAds;

struct FreeRide : CityRun {
    explicit FreeRide(std::vector<Vordane::ScriptedAd> served = {}, const Platform::Ads::AdsSettings& ads = ScriptedAds(),
                      const char* mode = "City")
        : CityRun(0, [mode](CityRun& r) {
              r.prefs->SetString(Vordane::CurrentSceneKey, mode);
              EmptyStreets(r);
          }, 0.0, ads, served) {}
    AdBreak& Break() { return *t.runtime.FindFirst<AdBreak>(); }
    std::string Text(const char* name) {
        Platform::GameObject* go = t.runtime.Find(name);
        auto* label = go ? go->GetComponent<Platform::Ui::Label>() : nullptr;
        return label ? std::string(label->Text()) : std::string("<none>");
    }
    bool Shown(const char* name) {
        Platform::GameObject* go = t.runtime.Find(name);
        return go && go->ActiveInHierarchy();
    }
    bool InterstitialUp() { return Platform::Ads::Ads::Of(t.runtime)->Interstitial().IsShowing(); }
};

// A ten-second break shown as 100: a step of 10 each second, the low-fuel words from 5 s left, the
// advertisement's from 2 s, and with no interstitial to show a full gauge again at once.
TEST(AdBreak, TheGaugeStepsEachSecondWarnsNearTheEndAndStartsOverAtOnceWithoutAnAd) {
    FreeRide run;
    AdBreak& gauge = run.Break();
    gauge._secondsInterval = 10;
    gauge._secondsToDisplayWarn = 5;
    gauge._secondsToDisplayAdWarn = 2;
    EXPECT_EQ(run.Text("FuelValue"), "100");
    EXPECT_EQ(gauge._progressText->color, Vordane::Style::Money);
    run.Seconds(1.5); // the initial delay, then half a second into the count
    const struct {
        const char* value;
        const char* warning; // null: the panel is hidden
    } seconds[] = {
        {"90", nullptr}, {"80", nullptr}, {"70", nullptr}, {"60", nullptr}, {"50", "Low fuel: 5 s left"},
        {"40", "Low fuel: 4 s left"}, {"30", "Low fuel: 3 s left"}, {"20", "Refuelling with an advertisement in 2 s"},
        {"10", "Refuelling with an advertisement in 1 s"}, {"100", nullptr}, {"90", nullptr},
    };
    for (const auto& s : seconds) {
        SCOPED_TRACE(s.value);
        run.Seconds(1.0);
        EXPECT_EQ(run.Text("FuelValue"), s.value);
        EXPECT_EQ(run.Shown("AdWarnPanel"), s.warning != nullptr);
        if (s.warning) {
            EXPECT_EQ(run.Text("AdWarnText"), s.warning);
        }
    }
    EXPECT_FALSE(run.InterstitialUp());
}

TEST(AdBreak, AtZeroItWaitsForTheCarToStopBeforeTheAdvertisement) {
    FreeRide run({{AdFormat::Interstitial, AdOutcome::Ready}});
    AdBreak& gauge = run.Break();
    gauge._secondsInterval = 3;
    run.input.KeyDown(Platform::Key::Up);
    run.Seconds(4.5);
    ASSERT_TRUE(gauge.WaitingForRest()) << "the count is over while the car drives";
    EXPECT_GT(run.Car().CurrentSpeed(), 10.0f);
    EXPECT_FALSE(run.InterstitialUp());
    EXPECT_EQ(run.Text("AdWarnText"), "Pull over to refuel (a short advertisement)");
    run.input.KeyUp(Platform::Key::Up);
    bool shown = false;
    for (int i = 0; i < 1000 && !shown; ++i) {
        const bool slow = std::abs(run.Car().CurrentSpeed()) < 2.0f;
        if (slow) run.input.KeyUp(Platform::Key::Down);
        else run.input.KeyDown(Platform::Key::Down);
        run.Seconds(CityRun::Step);
        shown = run.InterstitialUp();
        if (shown) {
            EXPECT_LT(std::abs(run.Car().CurrentSpeed()), AdBreak::RestSpeed);
        }
    }
    EXPECT_TRUE(shown) << "shown once the car is at rest";
}

TEST(AdBreak, NoAdvertisementWhileACareerLevelIsPlayed) {
    CareerOptions options;
    options.adOutcomes = {{AdFormat::Interstitial, AdOutcome::Ready}};
    CareerRun run(options);
    run.Seconds(10.0);
    EXPECT_EQ(run.t.runtime.FindFirst<AdBreak>(), nullptr);
    EXPECT_EQ(run.t.runtime.FindFirst<CityAds>(), nullptr);
    EXPECT_FALSE(Vordane::Menu::DailyReward::AdMayInterrupt(run.t.runtime));
    EXPECT_FALSE(Platform::Ads::Ads::Of(run.t.runtime)->Interstitial().IsShowing());
}

TEST(AdBreak, WithAdsOffNoGaugeOrAdPopUpIsShown) {
    Platform::Ads::AdsSettings none;
    none.mode = Platform::Ads::AdsMode::None;
    for (const char* mode : {"City", "Online"}) {
        SCOPED_TRACE(mode);
        FreeRide run({}, none, mode);
        run.Seconds(1.0);
        EXPECT_TRUE(run.Shown(std::string(mode) == "City" ? "FreeRideMode" : "OnlineMode"));
        EXPECT_FALSE(run.Shown("FuelGauge"));
        EXPECT_EQ(run.t.runtime.FindFirst<AdBreak>(), nullptr);
        EXPECT_EQ(run.t.runtime.FindFirst<CityAds>(), nullptr);
    }
}

// City ads on a scene of their own, with the ad service they ask.
struct CityAdsScene : ShellRun {
    CityAds* ads = nullptr;
    int advertisements = 0;
    CityAdsScene(int interval, int warn) : ShellRun(ScriptedAds(), "Garage") {
        t.runtime.RegisterScene("CityAdsTest", [this, interval, warn](Platform::Scene& s) {
            s.CreateObject("Ads").AddComponent<Vordane::Ads::AdInitializator>();
            Platform::GameObject& canvas = Platform::Ui::CreateCanvas(s, "Canvas");
            Platform::Ui::Label& text = Platform::Ui::CreateLabel(canvas, "AdCountdownText", "");
            ads = &s.CreateObject("CityAds").AddComponent<CityAds>();
            ads->_secondsInterval = interval;
            ads->_adWarnInterval = warn;
            ads->_adCountdownText = &text;
            ads->_adCountdownTemplate = "{0}";
            ads->_countdownPopup = &text.GetGameObject();
            ads->_showAdvertisement.AddCall([this] { ++advertisements; });
        });
        t.runtime.LoadScene("CityAdsTest");
        Frame();
    }
    // What the pop-up shows at each whole second from now (empty: hidden).
    std::vector<std::string> Seen(int seconds) {
        std::vector<std::string> seen;
        Seconds(0.5);
        for (int i = 0; i < seconds; ++i) {
            Seconds(1.0);
            Platform::GameObject* go = Find("AdCountdownText");
            seen.push_back(go && go->ActiveInHierarchy() ? std::string(go->GetComponent<Platform::Ui::Label>()->Text()) : "");
        }
        return seen;
    }
};

TEST(CityAds, ThePopUpCountsDownBeforeEachAdvertisementAndWithoutOneTheNextDelayStartsAtOnce) {
    CityAdsScene run(8, 3); // 5 s of delay, then 3, 2, 1, 0
    using V = std::vector<std::string>;
    EXPECT_EQ(run.Seen(15), (V{"", "", "", "", "3", "2", "1", "0", "", "", "", "", "", "3", "2"}));
    EXPECT_EQ(run.advertisements, 1);
}

TEST(CityAds, IntervalsBelowASecondAreRaisedWithAWarning) {
    CityAdsScene run(4, 6); // the warning longer than the whole interval
    EXPECT_EQ(run.ads->Delay(), 1.0);
    int warned = 0;
    for (const auto& [level, line] : run.log.lines) warned += line.find("leaves no delay") != std::string::npos;
    EXPECT_EQ(warned, 1);
}

} // namespace
