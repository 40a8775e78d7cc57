/*
 * Builds the two windows that lie between the play button and a race: the choice of race type and
 * the paged list of career levels. The windows do not refer to each other here: the career button
 * asks TypeOfRaceWindow to show the levels, and both back buttons send static menu events. For the
 * levels, the catalogue's count decides the number of pages, the buttons are laid out on one long
 * strip, and LevelsWindow receives the strip with its page offsets so that the arrows can move it.
 */
#include "Content/Garage/RaceWindows.h"

#include <string>

#include "Content/Garage/OnlineEntryButton.h"
#include "Content/Style/Layout.h"
#include "Scripts/Analytics/OnlineButton.h"
#include "Scripts/Career/LevelCatalogue.h"
#include "Scripts/Menu/LevelsWindow/LevelsWindow.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Menu/TypeOfRace/TypeOfRaceWindow.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

using Kit::Box;
using Style::Role;

// The layout of the slots in BuildLevels relies on this: four columns, with slots 0 to 3 in the
// upper row and 4 to 7 in the lower. Another value needs new positions there too.
constexpr int ButtonsPerPage = 8;      // 4 × 2
constexpr float PageWidth = 1920.0f;   // one screen: the other pages stay off it

Button& WindowButton(GameObject& parent, const char* name, const char* text, Vector2 position, Vector2 size, Role role) {
    return Kit::Action(parent, name, text, role, {0.5f, 0.5f}, position, size);
}

void BuildTypeOfRace(GameObject& canvas, Scenes::SceneLoader& loader) {
    Kit::WindowParts parts = Kit::BuildWindow(canvas, "TypeOfRaceWindow", {1300, 640});
    GameObject& window = *parts.root;
    GameObject* panel = parts.panel;
    Kit::Title(*panel, "TypeOfRaceTitle", "CHOOSE A RACE", -30, 1000, 60.0f);
    auto& race = window.AddComponent<Menu::TypeOfRaceWindow>();
    Ref<Menu::TypeOfRaceWindow> raceRef(&race);

    // The three choices are centred at -400, 0 and 400 and are 360 wide, so 40 lies between
    // neighbours.
    Button& career = WindowButton(*panel, "CareerButton", "CAREER", {-400, 20}, {360, 240}, Role::Hero);
    career.GetGameObject().AddComponent<NavigationMark>().first = true;
    Label& progress = Kit::Text(career.GetGameObject(), "CareerProgressText", "0/20", 34.0f);
    Box(progress).Place({0.5f, 0}, {0, 16}, {300, 50});
    race._levelsProgress = &progress;
    Label& percent = Kit::Text(career.GetGameObject(), "CareerPercentText", "0", 26.0f, Style::Caption);
    Box(percent).Place({0.5f, 1}, {0, -14}, {300, 40});
    auto& count = percent.GetGameObject().AddComponent<Menu::LevelsCount>();
    count.label = &percent;
    count._template = "{0}% DONE";
    career.onClick.AddCall([raceRef] {
        if (Menu::TypeOfRaceWindow* w = raceRef.Get()) {
            w->SendLevelsButtonClicked();
            w->ShowLevelsWindow();
        }
    });

    Button& free = WindowButton(*panel, "FreeRideButton", "FREE RIDE", {0, 20}, {360, 240}, Role::Confirm);
    // The load request stands outside the test on purpose of order: the click is reported first if
    // the window is there, and the city is asked for in either case.
    free.onClick.AddCall([raceRef] {
        if (Menu::TypeOfRaceWindow* w = raceRef.Get()) w->SendFreeModeButtonClicked();
        SceneEvents::SendLoadCity();
    });
    Button& online = WindowButton(*panel, "OnlineButton", "ONLINE", {400, 20}, {360, 240}, Role::Primary);
    auto& onlineReport = online.GetGameObject().AddComponent<Analytics::OnlineButton>();
    // Added before BuildOnlineEntry puts Press on the same click, so the report stands ahead of
    // the handler that enters the online mode. Keep this order.
    online.onClick.AddCall(&onlineReport, &Analytics::OnlineButton::SendPlayOnline);
    BuildOnlineEntry(online, loader, onlineReport);
    Button& back = WindowButton(*panel, "TypeOfRaceBackButton", "BACK", {0, -230}, {260, 100}, Role::Cancel);
    back.GetGameObject().AddComponent<NavigationMark>().back = true;
    back.onClick.AddCall([] { Menu::MenuUIEvents::SendCancelTypeOfRaceButtonClicked(); });
}

void BuildLevels(GameObject& canvas) {
    Kit::WindowParts parts = Kit::BuildWindow(canvas, "LevelsWindow", {1500, 800});
    GameObject& window = *parts.root;
    GameObject* panel = parts.panel;
    Kit::Title(*panel, "LevelsTitle", "CAREER", -24, 900, 60.0f);
    Label& complete = Kit::Text(*panel, "CareerCompleteText", "CAREER COMPLETE!", 44.0f, Style::Money, true);
    Box(complete).Place({0.5f, 1}, {0, -100}, {900, 60});
    auto& levels = window.AddComponent<Menu::LevelsWindow::LevelsWindow>();
    levels._careerComplete = &complete;

    // The strip moves by whole pages; it lives on a page-sized box in the panel's middle.
    GameObject& viewport = CreateBox(*panel, "LevelsViewport").GetGameObject();
    Box(viewport).Place({0.5f, 0.5f}, {0, -10}, {1200, 520});
    GameObject& strip = CreateBox(viewport, "LevelsStrip").GetGameObject();
    // The strip starts at the viewport's left edge and the level buttons are placed from the
    // strip's left edge, so their positions do not depend on its width.
    Box(strip).Place({0, 0.5f}, {0, 0}, {PageWidth * 3, 520});
    levels._levelsWindow = &Box(strip);
    const int count = Game::LevelCatalogue::Of(canvas.GetRuntime()).Count();
    // Rounds up, so that a part-filled last page counts. With 20 levels, (20 + 7) / 8 gives 3
    // pages and the offsets 0, -1920 and -3840.
    const int pages = (count + ButtonsPerPage - 1) / ButtonsPerPage;
    // Despite its name this holds the index of the last page, not of a level: 2 for three pages.
    levels._maxLevelIndex = pages - 1;
    // Emptied first, so that the list holds exactly one offset for each page whatever the
    // component started with.
    levels._levelsPositionsX.clear();
    for (int p = 0; p < pages; ++p) levels._levelsPositionsX.push_back(-PageWidth * float(p));
    Label& pageText = Kit::Text(*panel, "LevelsPageText", "1 / " + std::to_string(pages), Style::Type::Value, Style::Text, true);
    Box(pageText).Place({1, 1}, {-40, -36}, {220, 60});
    levels._pageText = &pageText;
    Ref<Menu::LevelsWindow::LevelsWindow> levelsRef(&levels);
    for (int i = 0; i < count; ++i) {
        // Level 14 as an example: i = 13 gives page 1 and slot 5, so x = 1920 + 150 + 300 = 2370
        // and y = -125. With the strip moved by -1920 that button is centred at 450 in the 1200
        // wide viewport.
        const int page = i / ButtonsPerPage, slot = i % ButtonsPerPage;
        const float x = PageWidth * float(page) + 150.0f + 300.0f * float(slot % 4);
        const float y = slot < 4 ? 125.0f : -125.0f;
        // x is the button's centre, but the position is that of its left edge, hence the 120, half
        // its width.
        Button& button = Kit::Action(strip, "LevelButton" + std::to_string(i + 1), "", Role::Quiet, {0, 0.5f},
                                     {x - 120.0f, y}, {240, 220});
        auto& gui = button.GetGameObject().AddComponent<Menu::LevelsWindow::LevelGUI>();
        // Levels count from 1 while the loop counts from 0.
        gui.level = i + 1;
        Image& foreground = CreateImage(button.GetGameObject(), "Foreground", Color::White(), Sprites::RoundedRect(24), ImageType::Sliced);
        // The pictures on top of the button must not catch the press meant for it; the same goes
        // for the kind's bar and the padlock.
        foreground.raycastTarget = false;
        Box(foreground).Stretch(8, 8, 8, 8);
        gui._foreground = &foreground;
        Image& type = CreateImage(button.GetGameObject(), "LevelType", Color::White(), Sprites::RoundedRect(12), ImageType::Sliced);
        type.raycastTarget = false;
        Box(type).Place({0.5f, 1}, {0, -20}, {60, 12});
        gui._levelType = &type;
        // From the top: the kind's bar, the stars, the number, the best time.
        Label& stars = Kit::Text(button.GetGameObject(), "LevelStars", "", 34.0f, Style::Gold);
        Box(stars).Place({0.5f, 1}, {0, -36}, {200, 40});
        gui._starsText = &stars;
        Label& number = Kit::Text(button.GetGameObject(), "LevelNumber", std::to_string(i + 1), 64.0f, Style::Text, true);
        Box(number).Place({0.5f, 0.5f}, {0, -4}, {200, 76});
        gui._levelText = &number;
        Image& lock = CreateImage(button.GetGameObject(), "LevelLock", Color::White(), Sprites::IconSprite(Icon::Lock));
        lock.raycastTarget = false;
        Box(lock).Place({0.5f, 0}, {0, 14}, {44, 44});
        // The padlock and the best time take up nearly the same place at the bottom and would
        // overlap if both were visible. LevelGUI holds both.
        gui._lockMark = &lock.GetGameObject();
        Label& time = Kit::Text(button.GetGameObject(), "LevelTime", "0:00", 32.0f);
        Box(time).Place({0.5f, 0}, {0, 16}, {200, 44});
        gui._timeText = &time;
        Ref<Menu::LevelsWindow::LevelGUI> guiRef(&gui);
        // The first level sends an extra event, and does so before Press, while the window is
        // still there to send it.
        button.onClick.AddCall([guiRef, levelsRef, i] {
            if (i == 0)
                if (auto* w = levelsRef.Get()) w->SendFirstLevelButtonClicked();
            if (auto* g = guiRef.Get()) g->Press();
        });
        if (i == 0) button.GetGameObject().AddComponent<NavigationMark>().first = true;
    }
    // The arrows span 630 to 730 on either side, between the viewport's edge at 600 and the
    // panel's at 750.
    Button& left = WindowButton(*panel, "PageLeftButton", "<", {-680, -10}, {100, 160}, Role::Cancel);
    left.onClick.AddCall([levelsRef] {
        if (auto* w = levelsRef.Get()) w->MoveLeft();
    });
    Button& right = WindowButton(*panel, "PageRightButton", ">", {680, -10}, {100, 160}, Role::Cancel);
    right.onClick.AddCall([levelsRef] {
        if (auto* w = levelsRef.Get()) w->MoveRight();
    });
    Button& back = WindowButton(*panel, "LevelsBackButton", "BACK", {0, -330}, {260, 100}, Role::Cancel);
    back.GetGameObject().AddComponent<NavigationMark>().back = true;
    back.onClick.AddCall([] { Menu::MenuUIEvents::SendCancelLevelsWindowButtonClicked(); });
}

} // namespace

void BuildRaceWindows(Scene& scene, GameObject& canvas, Scenes::SceneLoader& loader) {
    (void)scene;
    BuildTypeOfRace(canvas, loader);
    BuildLevels(canvas);
}

} // namespace Vordane
