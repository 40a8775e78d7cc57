// Every control of the garage, its windows, the city's HUD in each control layout and the level's
// pop-ups, laid out on a 4:3 tablet, a small 5:3 phone and a wide 2400 × 1080 phone: labels inside
// their buttons, buttons a finger can hit, nothing under the banner or in the rounded corners, no
// control over another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Project/Career/CareerRun.h"
#include "Project/Garage/GarageRun.h"
#include "Project/Rewards/RewardGarage.h"
#include "Project/UI/LayoutCheck.h"
#include "Scripts/FreeRide/CollectibleText.h"
#include "Scripts/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiTestSupport.h"

namespace {

using namespace TestSupport;

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize Sizes[] = {{1024, 768}, {800, 480}, {2400, 1080}};

// The faults of the screen under the named roots at every size; `frame` lays the UI out again.
template <class Frame>
std::vector<std::string> FaultsAtEverySize(Platform::Runtime& runtime, Frame frame, const std::vector<std::string>& roots) {
    std::vector<std::string> all;
    for (const ScreenSize& size : Sizes) {
        runtime.SetScreenSize(size.width, size.height);
        frame();
        std::vector<Platform::GameObject*> objects;
        std::vector<ScreenControl> controls;
        for (const std::string& name : roots) {
            Platform::GameObject* go = runtime.Find(name);
            EXPECT_NE(go, nullptr) << name;
            objects.push_back(go);
            if (go) CollectControls(*go, size.width, size.height, controls);
        }
        EXPECT_FALSE(controls.empty()) << "no control to check under " << roots.front();
        for (std::string& fault : LayoutFaults(runtime, objects)) all.push_back(std::move(fault));
    }
    return all;
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += f + "\n";
    return out;
}

// The check itself, on a screen built to break each rule once (1920 × 1080, one unit one pixel).
TEST(ScreenLayout, TheCheckFindsEachKindOfFault) {
    UiTest::UiFixture ui;
    ui.test.runtime.SetScreenSize(1920, 1080);
    ui.Load([](Platform::Scene& s) {
        using namespace Platform::Ui;
        GameObject& canvas = CreateCanvas(s, "Screen");
        auto place = [&](const char* name, const char* text, Platform::Vector2 at, Platform::Vector2 size) {
            Button& b = CreateButton(canvas, name, text);
            RectTransform::Of(b.GetGameObject())->Place({0, 0}, at, size);
            if (Label* l = b.GetGameObject().GetComponentInChildren<Label>(true)) l->autoSize = false;
        };
        place("Fine", "OK", {400, 400}, {200, 120});
        place("Small", "", {700, 400}, {90, 120});
        place("Wordy", "A VERY LONG WORD INDEED", {1000, 400}, {200, 120});
        place("UnderBanner", "", {400, 1000}, {200, 120});
        place("AtTheEdge", "", {20, 600}, {200, 120});
        place("Over", "", {1400, 600}, {200, 120});
        place("Under", "", {1500, 650}, {200, 120});
    });
    ui.Frame();
    const std::string faults = Lines(LayoutFaults(ui.test.runtime, {ui.test.runtime.Find("Screen")}));
    for (const char* expected : {"Small is 90x120 px, under the touch minimum", "Wordy's label", "UnderBanner lies in the banner",
                                 "AtTheEdge lies outside the safe area", "Over overlaps Under"})
        EXPECT_NE(faults.find(expected), std::string::npos) << expected << " in\n" << faults;
    EXPECT_EQ(faults.find("Fine"), std::string::npos) << faults;
}

TEST(ScreenLayout, TheGarageAndItsWindowsFitEveryScreen) {
    GarageRun run;
    Platform::Runtime& rt = run.t.runtime;
    auto frame = [&run] { run.Frame(); };
    EXPECT_EQ(Lines(FaultsAtEverySize(rt, frame, {"GarageCanvas"})), "");
    // Offline, the retry badge takes the top corner above the reward buttons.
    Platform::GameObject* badge = nullptr;
    std::vector<Platform::Ui::Button*> buttons;
    rt.Find("GarageCanvas")->GetComponentsInChildren(buttons, true);
    for (Platform::Ui::Button* b : buttons)
        if (b->GetGameObject().Name() == "OfflineBadge") badge = &b->GetGameObject();
    ASSERT_NE(badge, nullptr);
    badge->SetActive(true);
    EXPECT_EQ(Lines(FaultsAtEverySize(rt, frame, {"GarageCanvas"})), "");
    badge->SetActive(false);
    // Each window in turn, opened by its button (a window covers the garage, so it is a screen alone).
    const struct {
        const char* open;
        const char* window;
        const char* close; // null: the next window opens from this one
    } windows[] = {
        {"UpgradeMenuButton", "UpgradeWindow", "UpgradeBackButton"},
        {"SettingsButton", "SettingsWindow", "SettingsBackButton"},
        {"CustomizeButton", "CustomizeWindow", nullptr},
        {"PaintButton", "PaintWindow", "PaintBackButton"},
        {"GlassButton", "GlassWindow", "GlassBackButton"},
        {"NeonButton", "NeonWindow", "NeonBackButton"},
        {"RimsButton", "RimsWindow", "RimsBackButton"},
        {"CollapseButton", "CollapseWindow", "CollapseBackButton"},
        {"CustomizeBackButton", "MainScreen", nullptr},
        {"PlayButton", "TypeOfRaceWindow", nullptr},
        {"CareerButton", "LevelsWindow", nullptr},
    };
    for (const auto& w : windows) {
        ASSERT_TRUE(run.Click(w.open)) << w.open;
        run.Frame();
        ASSERT_TRUE(run.Shown(w.window)) << w.window;
        EXPECT_EQ(Lines(FaultsAtEverySize(rt, frame, {w.window})), "") << w.window;
        if (w.close) {
            ASSERT_TRUE(run.Click(w.close));
            run.Frame();
        }
    }
}

TEST(ScreenLayout, TheCityHudFitsEveryScreenInEachControlLayout) {
    for (CustomMobileInputType layout :
         {CustomMobileInputType::MobileSteer, CustomMobileInputType::MobileArrows, CustomMobileInputType::Keyboard}) {
        SCOPED_TRACE(int(layout));
        CareerOptions options;
        options.before = [layout](CityRun& r) { Vordane::SetControlLayout(r.t.runtime, layout); };
        CareerRun run(options);
        run.Seconds(1.0);
        ASSERT_TRUE(run.Active("PauseButton")); // a level's HUD: its own buttons beside the city's
        auto frame = [&run] { run.Seconds(CityRun::Step); };
        EXPECT_EQ(Lines(FaultsAtEverySize(run.t.runtime, frame, {"DrivingHud", "LevelsMode"})), "");
    }
}

TEST(ScreenLayout, TheLevelsPopUpsFitEveryScreen) {
    CareerRun run({});
    auto frame = [&run] { run.Seconds(CityRun::Step); };
    for (const char* name :
         {"LeavePopUp", "RestartPopUp", "PausePopUp", "SettingsWindow", "RewardPopUp", "FinishedStatsPopUp", "LevelFailedPopUp"}) {
        Platform::GameObject* popup = nullptr; // a hidden pop-up's canvas: a root of the scene
        for (Platform::GameObject* root : run.t.runtime.ActiveScene()->RootObjects())
            if (root->Name() == name) popup = root;
        ASSERT_NE(popup, nullptr) << name;
        popup->SetActive(true);
        frame();
        ASSERT_TRUE(popup->ActiveInHierarchy()) << name;
        EXPECT_EQ(Lines(FaultsAtEverySize(run.t.runtime, frame, {name})), "") << name;
        popup->SetActive(false);
        frame();
    }
}

// The rewards' pop-ups, each alone (the track in both its steps), and the offer's card over the garage.
TEST(ScreenLayout, TheRewardScreensFitEveryScreen) {
    GarageRun run;
    auto frame = [&run] { run.Frame(); };
    auto alone = [&](const char* name) {
        Platform::GameObject* popup = nullptr;
        for (Platform::GameObject* root : run.t.runtime.ActiveScene()->RootObjects())
            if (root->Name() == name) popup = root;
        ASSERT_NE(popup, nullptr) << name;
        popup->SetActive(true);
        frame();
        EXPECT_EQ(Lines(FaultsAtEverySize(run.t.runtime, frame, {name})), "") << name;
        popup->SetActive(false);
        frame();
    };
    for (const char* name : {"RatePopUp", "RewardTrackPopUp", "FreeRewardPopUp", "FreeRewardFinishedPopUp"}) alone(name);
    Platform::Transform* card = run.Find("GarageCanvas")->GetTransform().Find("MainScreen/SafeArea/OfferPopUp");
    ASSERT_NE(card, nullptr);
    card->GetGameObject().SetActive(true);
    EXPECT_EQ(Lines(FaultsAtEverySize(run.t.runtime, frame, {"GarageCanvas"})), "");

    RewardGarage streak;
    streak.Reenter([](Platform::PrefsStore& store) { store.SetInt(Vordane::CurrentRewardKey, 1); });
    ASSERT_TRUE(streak.Click("RewardsButton"));
    streak.Frame();
    ASSERT_TRUE(streak.Shown("DailyStreakView"));
    auto streakFrame = [&streak] { streak.Frame(); };
    EXPECT_EQ(Lines(FaultsAtEverySize(streak.t.runtime, streakFrame, {"RewardTrackPopUp"})), "");
}

TEST(ScreenLayout, TheFreeRideHudWithItsFuelGaugeFitsEveryScreen) {
    CityRun run(0, [](CityRun& r) { r.prefs->SetString(Vordane::CurrentSceneKey, "City"); }, 0.5);
    auto frame = [&run] { run.Seconds(CityRun::Step); };
    EXPECT_EQ(Lines(FaultsAtEverySize(run.t.runtime, frame, {"DrivingHud", "FreeRideMode"})), "");
}

// The cash notice shows while the player drives, often beside a stunt's bonus (pickups lie at the
// ramps' landings), so it must cover no control of any layout, no read-out of the left column (free
// ride's fuel gauge, the online drivers' count and their list, opened) and not the bonus.
TEST(ScreenLayout, TheCashNoticeClearsTheHudInFreeRideAndOnline) {
    for (CustomMobileInputType layout :
         {CustomMobileInputType::MobileSteer, CustomMobileInputType::MobileArrows, CustomMobileInputType::Keyboard})
        for (const char* mode : {"City", "Online"}) {
            SCOPED_TRACE(std::string(mode) + " in layout " + std::to_string(int(layout)));
            CityRun run(0, [mode, layout](CityRun& r) {
                r.prefs->SetString(Vordane::CurrentSceneKey, mode);
                Vordane::SetControlLayout(r.t.runtime, layout);
            }, 0.5);
            Platform::GameObject* notice = run.t.runtime.Find("Collected");
            ASSERT_NE(notice, nullptr);
            notice->GetComponent<Vordane::CollectibleText>()->SetCollectible(50);
            if (Platform::GameObject* list = run.t.runtime.Find("DriversPanel")) list->SetActive(true);
            for (const ScreenSize& size : Sizes) {
                run.t.runtime.SetScreenSize(size.width, size.height);
                run.Seconds(CityRun::Step);
                std::vector<ScreenControl> others;
                for (const char* root : {"DrivingHud", "FreeRideMode", "OnlineMode"})
                    if (Platform::GameObject* go = run.t.runtime.Find(root)) CollectControls(*go, size.width, size.height, others);
                for (const char* readOut : {"FuelGauge", "DriversPanel", "Bonus"})
                    if (Platform::GameObject* go = run.t.runtime.Find(readOut); go && go->ActiveInHierarchy())
                        others.push_back({go, Platform::Ui::RectTransform::Of(*go)->ScreenRect(), 1.0f});
                ASSERT_TRUE(notice->ActiveInHierarchy());
                const Platform::Ui::Rect n = Platform::Ui::RectTransform::Of(*notice)->ScreenRect();
                EXPECT_LE(n.XMax(), float(size.width)) << size.width;
                for (const ScreenControl& c : others) {
                    const bool apart = n.XMax() <= c.px.x || c.px.XMax() <= n.x || n.YMax() <= c.px.y || c.px.YMax() <= n.y;
                    EXPECT_TRUE(apart) << "the notice covers " << c.object->Name() << " at " << size.width << "x" << size.height;
                }
            }
        }
}

} // namespace
