#include "Content/Garage/RaceWindows.h"

#include <string>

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

const Color Scrim(0.02f, 0.03f, 0.06f, 0.6f);
const Color PanelColor(0.08f, 0.1f, 0.17f, 0.96f);
const Color Gold(1.0f, 0.82f, 0.3f);

constexpr int ButtonsPerPage = 8;      // 4 × 2
constexpr float PageWidth = 1920.0f;   // one screen: the other pages stay off it

RectTransform& Box(Component& c) { return *RectTransform::Of(c.GetGameObject()); }
RectTransform& Box(GameObject& go) { return *RectTransform::Of(go); }

GameObject& Window(GameObject& canvas, const char* name, Vector2 size, GameObject** panel) {
    GameObject& window = CreateBox(canvas, name).GetGameObject();
    Box(window).Stretch();
    Image& scrim = CreateImage(window, "Scrim", Scrim);
    scrim.raycastTarget = true; // the garage's buttons behind it take no pointer and no focus
    Image& p = CreatePanel(window, "Panel");
    p.color = PanelColor;
    Box(p).Place({0.5f, 0.5f}, {0, 0}, size);
    *panel = &p.GetGameObject();
    return window;
}

Button& WindowButton(GameObject& parent, const char* name, const char* text, Vector2 position, Vector2 size, Color accent) {
    UiStyle style;
    style.accent = accent;
    Button& b = CreateButton(parent, name, text, style);
    Box(b).Place({0.5f, 0.5f}, position, size);
    return b;
}

void BuildTypeOfRace(GameObject& canvas, Scenes::SceneLoader& loader) {
    GameObject* panel = nullptr;
    GameObject& window = Window(canvas, "TypeOfRaceWindow", {1300, 640}, &panel);
    Label& title = CreateLabel(*panel, "TypeOfRaceTitle", "CHOOSE A RACE", 60.0f, Gold);
    title.font = FontFace::Bold;
    Box(title).Place({0.5f, 1}, {0, -30}, {1000, 90});
    auto& race = window.AddComponent<Menu::TypeOfRaceWindow>();
    Ref<Menu::TypeOfRaceWindow> raceRef(&race);

    Button& career = WindowButton(*panel, "CareerButton", "CAREER", {-400, 20}, {360, 240}, Color(0.95f, 0.6f, 0.1f));
    career.GetGameObject().AddComponent<NavigationMark>().first = true;
    Label& progress = CreateLabel(career.GetGameObject(), "CareerProgressText", "0/20", 34.0f);
    Box(progress).Place({0.5f, 0}, {0, 16}, {300, 50});
    race._levelsProgress = &progress;
    Label& percent = CreateLabel(career.GetGameObject(), "CareerPercentText", "0", 26.0f, Color(1, 1, 1, 0.8f));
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

    Button& free = WindowButton(*panel, "FreeRideButton", "FREE RIDE", {0, 20}, {360, 240}, Color(0.2f, 0.7f, 0.35f));
    free.onClick.AddCall([raceRef] {
        if (Menu::TypeOfRaceWindow* w = raceRef.Get()) w->SendFreeModeButtonClicked();
        SceneEvents::SendLoadCity();
    });
    Button& online = WindowButton(*panel, "OnlineButton", "ONLINE", {400, 20}, {360, 240}, Color(0.12f, 0.58f, 1.0f));
    Ref<Scenes::SceneLoader> loaderRef(&loader);
    online.onClick.AddCall([loaderRef] {
        if (Scenes::SceneLoader* l = loaderRef.Get()) l->LoadOnline();
    });
    Button& back = WindowButton(*panel, "TypeOfRaceBackButton", "BACK", {0, -230}, {260, 100}, Color(0.35f, 0.38f, 0.48f));
    back.GetGameObject().AddComponent<NavigationMark>().back = true;
    back.onClick.AddCall([] { Menu::MenuUIEvents::SendCancelTypeOfRaceButtonClicked(); });
}

void BuildLevels(GameObject& canvas) {
    GameObject* panel = nullptr;
    GameObject& window = Window(canvas, "LevelsWindow", {1500, 800}, &panel);
    Label& title = CreateLabel(*panel, "LevelsTitle", "CAREER", 60.0f, Gold);
    title.font = FontFace::Bold;
    Box(title).Place({0.5f, 1}, {0, -24}, {900, 90});
    Label& complete = CreateLabel(*panel, "CareerCompleteText", "CAREER COMPLETE!", 44.0f, Color(0.45f, 0.95f, 0.55f));
    complete.font = FontFace::Bold;
    Box(complete).Place({0.5f, 1}, {0, -100}, {900, 60});
    auto& levels = window.AddComponent<Menu::LevelsWindow::LevelsWindow>();
    levels._careerComplete = &complete;

    // The strip moves by whole pages; it lives on a page-sized box in the panel's middle.
    GameObject& viewport = CreateBox(*panel, "LevelsViewport").GetGameObject();
    Box(viewport).Place({0.5f, 0.5f}, {0, -10}, {1200, 520});
    GameObject& strip = CreateBox(viewport, "LevelsStrip").GetGameObject();
    Box(strip).Place({0, 0.5f}, {0, 0}, {PageWidth * 3, 520});
    levels._levelsWindow = &Box(strip);
    const int count = Game::LevelCatalogue::Of(canvas.GetRuntime()).Count();
    const int pages = (count + ButtonsPerPage - 1) / ButtonsPerPage;
    levels._maxLevelIndex = pages - 1;
    levels._levelsPositionsX.clear();
    for (int p = 0; p < pages; ++p) levels._levelsPositionsX.push_back(-PageWidth * float(p));
    Ref<Menu::LevelsWindow::LevelsWindow> levelsRef(&levels);
    for (int i = 0; i < count; ++i) {
        const int page = i / ButtonsPerPage, slot = i % ButtonsPerPage;
        const float x = PageWidth * float(page) + 150.0f + 300.0f * float(slot % 4);
        const float y = slot < 4 ? 125.0f : -125.0f;
        UiStyle style;
        style.accent = Color(0.14f, 0.17f, 0.26f);
        Button& button = CreateButton(strip, "LevelButton" + std::to_string(i + 1), "", style);
        Box(button).Place({0, 0.5f}, {x - 120.0f, y}, {240, 220});
        auto& gui = button.GetGameObject().AddComponent<Menu::LevelsWindow::LevelGUI>();
        gui.level = i + 1;
        Image& foreground = CreateImage(button.GetGameObject(), "Foreground", Color::White(), Sprites::RoundedRect(24), ImageType::Sliced);
        foreground.raycastTarget = false;
        Box(foreground).Stretch(8, 8, 8, 8);
        gui._foreground = &foreground;
        Image& type = CreateImage(button.GetGameObject(), "LevelType", Color::White(), Sprites::RoundedRect(12), ImageType::Sliced);
        type.raycastTarget = false;
        Box(type).Place({0.5f, 1}, {0, -20}, {60, 12});
        gui._levelType = &type;
        Label& number = CreateLabel(button.GetGameObject(), "LevelNumber", std::to_string(i + 1), 80.0f);
        number.font = FontFace::Bold;
        Box(number).Place({0.5f, 0.5f}, {0, 14}, {200, 110});
        gui._levelText = &number;
        Label& time = CreateLabel(button.GetGameObject(), "LevelTime", "0:00", 32.0f);
        Box(time).Place({0.5f, 0}, {0, 16}, {200, 44});
        gui._timeText = &time;
        Ref<Menu::LevelsWindow::LevelGUI> guiRef(&gui);
        button.onClick.AddCall([guiRef, levelsRef, i] {
            if (i == 0)
                if (auto* w = levelsRef.Get()) w->SendFirstLevelButtonClicked();
            if (auto* g = guiRef.Get()) g->Press();
        });
        if (i == 0) button.GetGameObject().AddComponent<NavigationMark>().first = true;
    }
    Button& left = WindowButton(*panel, "PageLeftButton", "<", {-690, -10}, {90, 160}, Color(0.35f, 0.38f, 0.48f));
    left.onClick.AddCall([levelsRef] {
        if (auto* w = levelsRef.Get()) w->MoveLeft();
    });
    Button& right = WindowButton(*panel, "PageRightButton", ">", {690, -10}, {90, 160}, Color(0.35f, 0.38f, 0.48f));
    right.onClick.AddCall([levelsRef] {
        if (auto* w = levelsRef.Get()) w->MoveRight();
    });
    Button& back = WindowButton(*panel, "LevelsBackButton", "BACK", {0, -330}, {260, 96}, Color(0.35f, 0.38f, 0.48f));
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
