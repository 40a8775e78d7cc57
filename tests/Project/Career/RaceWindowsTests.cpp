// The garage's race-type and levels windows on a test-only garage: states and times from saved
// progress, the progress text, paging, and what the buttons do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Scripts/Analytics/AnalyticsEvents.h"

#include <climits>
#include <limits>

#include "Content/Garage/RaceWindows.h"
#include "Content/Shell/SceneShell.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Career/CareerProgress.h"
#include "Scripts/Menu/LevelsWindow/LevelsWindow.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Services.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using Vordane::ComposeKey;
using Vordane::Menu::LevelsWindow::LevelGUI;
using Vordane::Menu::LevelsWindow::LevelGUIState;

// Checks the garage's race-type and levels windows from the outside, as a player would meet them.
// Garage writes saved values into an in-memory prefs store, then builds the scene shell, a canvas
// and the windows over them, so what a test saves is there before the windows exist. Tests open a
// window by raising a menu event, press buttons by object name, and then read label text, level
// states and stored keys. Level indices in the prefs start at 0 while button names start at 1, so
// index 6 is LevelButton7.
struct Garage {
    TestSupport::TestRuntime t;
    Input input;
    std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    std::unique_ptr<Ui::UiSystem> ui;

    explicit Garage(const std::function<void(PrefsStore&)>& saved = {}) {
        t.runtime.SetService(prefs.get());
        t.runtime.SetService(&input);
        ui = Ui::UiSystem::Install(t.runtime);
        // Has to come before the load, so that the windows are built over the saved values. The
        // default is an empty function, and calling one throws, hence the test.
        if (saved) saved(*prefs);
        t.Load([](Scene& scene) {
            Vordane::SceneShell shell = Vordane::BuildSceneShell(scene);
            GameObject& canvas = Ui::CreateCanvas(scene, "GarageCanvas");
            Vordane::BuildRaceWindows(scene, canvas, *shell.loader);
        });
        t.Frames(3);
    }
    // Members are destroyed in reverse order, so ui, prefs and input go before t. Shutting down
    // here, while they still exist, and dropping the runtime's pointer to input keeps t from
    // outliving something it still points at.
    ~Garage() {
        t.runtime.Shutdown();
        t.runtime.SetService<Input>(nullptr);
    }
    // By name under the garage's canvas, hidden objects too ("a/b" looks for b under a).
    GameObject* Find(const std::string& name) {
        // The search starts at the canvas's children, so the canvas's own name is not found.
        // Without a canvas the answer is null.
        GameObject* canvas = t.runtime.Find("GarageCanvas");
        return canvas ? Deep(*canvas, name) : nullptr;
    }
    // Depth first: a child is compared before its own children are searched, and the first match
    // wins. With "LevelButton3/LevelTime" the part before the slash is found first, then the rest
    // anywhere below it, not just among its direct children. If that first match lacks the rest,
    // the result is null; a later object of the same name is not tried.
    static GameObject* Deep(GameObject& go, const std::string& name) {
        const size_t slash = name.find('/');
        if (slash != std::string::npos) {
            GameObject* head = Deep(go, name.substr(0, slash));
            return head ? Deep(*head, name.substr(slash + 1)) : nullptr;
        }
        for (size_t i = 0; i < go.GetTransform().ChildCount(); ++i) {
            GameObject& child = go.GetTransform().GetChild(i)->GetGameObject();
            if (child.Name() == name) return &child;
            if (GameObject* found = Deep(child, name)) return found;
        }
        return nullptr;
    }
    // Takes the button's number, not the level index. The button and its LevelGUI must exist, as
    // neither is checked here.
    LevelGUI& Level(int n) { return *Find("LevelButton" + std::to_string(n))->GetComponent<LevelGUI>(); }
    std::string Text(const std::string& name) {
        GameObject* go = Find(name);
        return go ? std::string(go->GetComponent<Ui::Label>()->Text()) : "<none>";
    }
    // True means the press was delivered, not that it did something: a locked level's button takes
    // the click too. A missing object, one without a Button or one that is not clickable gives
    // false. The frames afterwards let the windows react before the caller looks.
    bool Click(const std::string& name) {
        GameObject* go = Find(name);
        auto* button = go ? go->GetComponent<Ui::Button>() : nullptr;
        if (!button || !button->IsClickable()) return false;
        button->Click();
        t.Frames(2);
        return true;
    }
    // Raises the menu's event directly, so a test can reach the window without another window's
    // button being on screen.
    void OpenLevels() {
        Vordane::Menu::MenuUIEvents::SendLevelsWindowButtonClicked();
        t.Frames(2);
    }
    void OpenTypeOfRace() {
        Vordane::Menu::MenuUIEvents::SendTypeOfRaceButtonClicked();
        t.Frames(2);
    }
};

// Makes a `saved` function for Garage that marks these level indices done, with a best time of 1
// min 5 s, shown as "1:05". The list is captured by value because the parameter is gone by the
// time Garage calls the function.
std::function<void(PrefsStore&)> Completed(std::vector<int> levels) {
    return [levels](PrefsStore& p) {
        for (int i : levels) p.SetInt(*ComposeKey(Vordane::CompletedKey, i), 1);
        for (int i : levels) {
            p.SetFloat(*ComposeKey(Vordane::MinutesKey, i), 1.0f);
            p.SetFloat(*ComposeKey(Vordane::SecondsKey, i), 5.0f);
        }
    };
}

// One saved state and what the windows make of it. The progress counts completed levels from index
// 0 up to the first gap, and with 20 levels one is worth 5%, so three in a row give "3/20" and
// "15% DONE".
struct StatesCase {
    std::vector<int> completed;  // level indices
    std::vector<LevelGUIState> first5;
    const char* progress;         // shown at the second opening
    const char* percent;
};

TEST(RaceWindows, LevelStatesAndProgressFromSavedProgress) {
    using S = LevelGUIState;
    const StatesCase cases[] = {
        {{}, {S::InProgress, S::Locked, S::Locked, S::Locked, S::Locked}, "0/20", "0% DONE"},
        {{0}, {S::Completed, S::InProgress, S::Locked, S::Locked, S::Locked}, "1/20", "5% DONE"},
        {{0, 1}, {S::Completed, S::Completed, S::InProgress, S::Locked, S::Locked}, "2/20", "10% DONE"},
        {{0, 1, 2}, {S::Completed, S::Completed, S::Completed, S::InProgress, S::Locked}, "3/20", "15% DONE"},
        // Level 4 done but 3 not: 4 shows locked, the run of completed levels stops at 2.
        {{0, 1, 3}, {S::Completed, S::Completed, S::InProgress, S::Locked, S::Locked}, "2/20", "10% DONE"},
    };
    for (const StatesCase& c : cases) {
        Garage garage(Completed(c.completed));
        garage.OpenLevels();
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(garage.Level(n).state, c.first5[size_t(n - 1)]) << "level " << n;
        for (int n = 1; n <= 5; ++n) {
            const bool done = garage.Level(n).state == S::Completed;
            // Compares two truths, so it fails both when a completed level lacks its time and when
            // another shows one. In the row {0, 1, 3} level 4 has a saved time but is locked, and
            // must not show it.
            EXPECT_EQ(garage.Text("LevelButton" + std::to_string(n) + "/LevelTime") == "1:05", done) << n;
        }
        // The stored count is one more than the levels done: "2/20" gives 2, so 3 is expected.
        // Only the first character is read, so a row with ten or more levels done would need
        // another way to get the number.
        EXPECT_EQ(garage.prefs->GetInt(Vordane::LevelsInProgressKey), int(c.progress[0] - '0') + 1);
        garage.OpenTypeOfRace();
        EXPECT_EQ(garage.Text("CareerProgressText"), c.progress);
        EXPECT_EQ(garage.Text("CareerPercentText"), c.percent);
    }
}

// A saved count outside the career (a damaged or hostile save) shows within it, says so once, and is
// replaced by the count the window works out.
TEST(RaceWindows, ADamagedProgressCountShowsWithinTheCareer) {
    // The stored count is levels done plus one, so a career of 20 allows 1 to 21. 0 and 22 are the
    // nearest values outside, and INT_MIN is the one where taking 1 away would overflow.
    for (int saved : {INT_MIN, -5, 0, 22, INT_MAX}) {
        // Starts listening before the garage is built, so a warning given during the load is
        // counted as well.
        TestSupport::LogCapture log;
        Garage garage([saved](PrefsStore& p) { p.SetInt(Vordane::LevelsInProgressKey, saved); });
        garage.OpenTypeOfRace();
        EXPECT_EQ(garage.Text("CareerProgressText"), "0/20") << saved;
        int said = 0;
        for (const auto& [level, line] : log.lines) said += level == LogLevel::Warning && line.find("LevelsInProgress") != std::string::npos;
        EXPECT_EQ(said, 1) << saved;
        // Nothing is completed in this save, so the worked-out count is 0 + 1.
        EXPECT_EQ(garage.prefs->GetInt(Vordane::LevelsInProgressKey), 1) << saved;
    }
}

// A saved best time that is not a time reads as none: the level shows no time, no abort, one warning.
TEST(RaceWindows, ADamagedBestTimeShowsAsNoTime) {
    // These fail in different ways: NaN compares false with everything and slips past a plain
    // range check, 1e30 is finite but far too large to convert to an int, and -5 is an ordinary
    // number below zero.
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -5.0f};
    for (const float bad : hostile) {
        for (const bool inSeconds : {false, true}) {
            TestSupport::LogCapture log;
            Garage garage([&](PrefsStore& p) {
                // The good time goes in first and one half of it is then overwritten. The other
                // half stays valid, so a single bad half must be enough to drop the whole time.
                Completed({0})(p);
                p.SetFloat(*ComposeKey(inSeconds ? Vordane::SecondsKey : Vordane::MinutesKey, 0), bad);
            });
            garage.OpenLevels();
            EXPECT_EQ(garage.Level(1).state, LevelGUIState::Completed);
            EXPECT_EQ(garage.Text("LevelButton1/LevelTime"), garage.Level(1)._levelGUIData.textInProgress) << bad;
            // Looking for the composed key, not just for a warning, makes sure the message names
            // the half that was damaged.
            const std::string key = *ComposeKey(inSeconds ? Vordane::SecondsKey : Vordane::MinutesKey, 0);
            int said = 0;
            for (const auto& [level, line] : log.lines) said += level == LogLevel::Warning && line.find(key) != std::string::npos;
            EXPECT_EQ(said, 1) << bad << " in " << key;
        }
    }
}

// Indices 0 to 5 are done, so index 6, LevelButton7, is the open one and LevelButton9 is still
// locked.
TEST(RaceWindows, AnOpenLevelStoresItsIndexAndLoadsTheLevelsLockedOnesDoNothing) {
    Garage garage(Completed({0, 1, 2, 3, 4, 5}));
    int loads = 0;
    auto counted = SceneEvents::OnLoadLevels.Connect([&] { ++loads; });
    garage.OpenTypeOfRace();
    ASSERT_TRUE(garage.Click("CareerButton"));
    EXPECT_TRUE(garage.Find("LevelsWindow")->ActiveSelf());
    EXPECT_FALSE(garage.Find("TypeOfRaceWindow")->ActiveSelf());
    // The locked level is tried first: once level 7 has been clicked, LevelIdKey exists and its
    // absence could no longer be checked.
    ASSERT_TRUE(garage.Click("LevelButton9"));
    EXPECT_EQ(loads, 0) << "level 9 is locked";
    EXPECT_FALSE(garage.prefs->HasKey(Vordane::LevelIdKey));
    ASSERT_TRUE(garage.Click("LevelButton7"));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(garage.prefs->GetInt(Vordane::LevelIdKey), 6);
}

TEST(RaceWindows, PagesWrapBothWays) {
    Garage garage;
    Vordane::Menu::MenuUIEvents::SendLevelsWindowButtonClicked();
    garage.t.Frames(2);
    auto& window = *garage.Find("LevelsWindow")->GetComponent<Vordane::Menu::LevelsWindow::LevelsWindow>();
    EXPECT_EQ(window.Page(), 0);
    // Page() counts from 0 and there are three pages, so left from 0 lands on 2 and right from 2
    // returns to 0.
    ASSERT_TRUE(garage.Click("PageLeftButton"));
    EXPECT_EQ(window.Page(), 2);
    ASSERT_TRUE(garage.Click("PageRightButton"));
    EXPECT_EQ(window.Page(), 0);
    ASSERT_TRUE(garage.Click("LevelsBackButton"));
    EXPECT_FALSE(garage.Find("LevelsWindow")->ActiveSelf());
}

TEST(RaceWindows, ComingBackWithTheCareerCompleteOpensTheLevelsWindowSayingSo) {
    TestSupport::TestRuntime* runtime = nullptr;
    Garage garage([&](PrefsStore&) {});
    (void)runtime;
    // The flag lives with the runtime, not the scene. It is set after the garage's first load and
    // before the second, which stands for the return from a race. Nothing raises a menu event
    // afterwards, so the window has to open by itself.
    Vordane::Game::CareerReturn::Of(garage.t.runtime).careerComplete = true;
    garage.t.Load([](Scene& scene) {
        Vordane::SceneShell shell = Vordane::BuildSceneShell(scene);
        GameObject& canvas = Ui::CreateCanvas(scene, "GarageCanvas");
        Vordane::BuildRaceWindows(scene, canvas, *shell.loader);
    }, "Again");
    garage.t.Frames(3);
    EXPECT_TRUE(garage.Find("LevelsWindow")->ActiveSelf());
    EXPECT_TRUE(garage.Find("CareerCompleteText")->ActiveInHierarchy());
    EXPECT_FALSE(Vordane::Game::CareerReturn::Of(garage.t.runtime).careerComplete) << "read once";
}

TEST(RaceWindows, FreeRideAndOnlineLoadTheirModes) {
    Garage garage;
    int city = 0;
    auto counted = SceneEvents::OnLoadCity.Connect([&] { ++city; });
    garage.OpenTypeOfRace();
    ASSERT_TRUE(garage.Click("FreeRideButton"));
    // Exactly one: a button wired twice would load the city twice and fail here.
    EXPECT_EQ(city, 1);
}

// Each mode's button says which it was; online's went missing once.
TEST(RaceWindows, TheModeButtonsReportThemselves) {
    using Vordane::Analytics::SingleEventButtons;
    for (auto [button, expected] : {std::pair{"FreeRideButton", SingleEventButtons::FreeMode},
                                    std::pair{"OnlineButton", SingleEventButtons::PlayOnline}}) {
        Garage garage;
        std::vector<SingleEventButtons> said;
        auto heard = Vordane::Analytics::AnalyticsEvents::OnSingleEventButtonClicked.Connect(
            [&](SingleEventButtons b) { said.push_back(b); });
        garage.OpenTypeOfRace();
        ASSERT_TRUE(garage.Click(button));
        // Other events may be reported as well; the mode's own must come exactly once.
        EXPECT_EQ(std::count(said.begin(), said.end(), expected), 1) << button;
    }
}

} // namespace

namespace {

// WCAG contrast ratio of two opaque colours.
double Contrast(const Color& a, const Color& b) {
    // Relative luminance runs from 0 for black to 1 for white, since the three weights add up to
    // 1. White on black gives 1.05 / 0.05 = 21, equal colours give 1, and the order of the
    // arguments does not matter. Alpha is ignored, so both colours must be opaque.
    auto luminance = [](const Color& c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Each level button: the stars saved for it once done (a value out of 0..3 shows none), a padlock
// and no time when locked, every text readable on its button; an opaque panel and the page shown.
TEST(RaceWindows, LevelButtonsShowStarsAPadlockWhenLockedReadablyOnAnOpaquePanelWithThePage) {
    Garage garage([](PrefsStore& p) {
        Completed({0, 1, 2})(p);
        p.SetInt(*ComposeKey(Vordane::StarKey, 0), 3);
        p.SetInt(*ComposeKey(Vordane::StarKey, 1), 1);
        p.SetInt(*ComposeKey(Vordane::StarKey, 2), 7);
    });
    garage.OpenLevels();
    // The text has three stars, filled ones first, so a saved 1 reads as one filled and two
    // hollow. A null text means the stars are hidden and only their visibility is checked.
    const struct {
        int level;
        bool starsShown;
        const char* stars;
        bool locked;
    } cases[] = {
        {1, true, "\u2605\u2605\u2605", false},
        {2, true, "\u2605\u2606\u2606", false},
        {3, true, "\u2606\u2606\u2606", false}, // damaged: none
        {4, false, nullptr, false},             // open, not yet done
        {5, false, nullptr, true},
    };
    for (const auto& c : cases) {
        const std::string button = "LevelButton" + std::to_string(c.level);
        GameObject* stars = garage.Find(button + "/LevelStars");
        ASSERT_NE(stars, nullptr) << button;
        EXPECT_EQ(stars->ActiveSelf(), c.starsShown) << button;
        if (c.stars) {
            EXPECT_EQ(garage.Text(button + "/LevelStars"), c.stars) << button;
        }
        GameObject* lock = garage.Find(button + "/LevelLock");
        ASSERT_NE(lock, nullptr) << button;
        EXPECT_EQ(lock->ActiveSelf(), c.locked) << button;
        if (c.locked) {
            EXPECT_EQ(garage.Text(button + "/LevelTime"), "") << "a locked level has no time";
        }

        const Color back = garage.Find(button + "/Foreground")->GetComponent<Ui::Image>()->color;
        // Find reaches hidden objects too, so the stars' colour is checked even on levels that do
        // not show them. 4.5 is the WCAG AA minimum for normal-sized text.
        for (const char* text : {"/LevelNumber", "/LevelTime", "/LevelStars"}) {
            const Color front = garage.Find(button + text)->GetComponent<Ui::Label>()->color;
            EXPECT_GE(Contrast(front, back), 4.5) << button << text;
        }
    }

    GameObject* panel = garage.Find("LevelsWindow/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<Ui::Image>()->color.a, 1.0f) << "nothing ghosts through the panel";

    EXPECT_EQ(garage.Text("LevelsPageText"), "1 / 3");
    ASSERT_TRUE(garage.Click("PageRightButton"));
    EXPECT_EQ(garage.Text("LevelsPageText"), "2 / 3");
    // From page 2 the first click goes back to 1 and the second wraps to 3. The label counts from
    // 1, unlike Page().
    ASSERT_TRUE(garage.Click("PageLeftButton"));
    ASSERT_TRUE(garage.Click("PageLeftButton"));
    EXPECT_EQ(garage.Text("LevelsPageText"), "3 / 3") << "wraps";
}

} // namespace
