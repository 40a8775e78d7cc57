/*
 * Builds the panel where the player picks career, free ride or online, and keeps it in step with
 * the garage's events. A small component on the canvas hears the open and cancel events and
 * switches the dimmed backdrop, which holds the whole panel, on or off. The three choices come
 * from one table of captions and handlers; a click reports itself to analytics and then starts the
 * load. The back button only raises the cancel event, so hiding goes through that same listener.
 */
#include "Content/Garage/RaceChoice.h"

#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Menu/MenuUIEvents.h"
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

// Shows the panel while the race-type window is open; it lives on the always-active canvas so it
// hears the events while the panel is hidden.
class RaceChoicePanel : public Component {
public:
    Ref<GameObject> panel;
    void OnCreate() override {
        // Both handlers capture this, so OnDestroy must disconnect them, or a later event would
        // call into a destroyed component.
        _open = Menu::MenuUIEvents::OnTypeOfRaceButtonClicked.Connect([this] { Show(true); });
        _close = Menu::MenuUIEvents::OnCancelTypeOfRaceButtonClicked.Connect([this] { Show(false); });
        Show(false);
    }
    void OnDestroy() override {
        _open.Disconnect();
        _close.Disconnect();
    }

private:
    void Show(bool shown) {
        if (GameObject* p = panel.Get()) p->SetActive(shown);
    }
    Connection _open, _close;
};

RectTransform& Box(Component& c) { return *RectTransform::Of(c.GetGameObject()); }

} // namespace

void BuildRaceChoice(Scene& scene, GameObject& canvas, Scenes::SceneLoader& loader) {
    (void)scene;
    auto& holder = canvas.AddComponent<RaceChoicePanel>();
    Image& dim = CreateImage(canvas, "RaceChoice", Color(0.02f, 0.03f, 0.06f, 0.45f));
    dim.raycastTarget = true;
    holder.panel = &dim.GetGameObject();
    Image& panel = CreateImage(dim.GetGameObject(), "RaceChoicePanel", Color(0.05f, 0.07f, 0.13f, 0.92f),
                               Sprites::RoundedRect(40), ImageType::Sliced);
    Box(panel).Place({1, 0.5f}, {-60, 0}, {560, 700});
    Label& heading = CreateLabel(panel.GetGameObject(), "RaceChoiceHeading", "CHOOSE A DRIVE", 46.0f, Color(0.7f, 0.8f, 0.95f));
    heading.font = FontFace::Bold;
    Box(heading).Place({0.5f, 1}, {0, -24}, {500, 70});

    // Clicks come after this function has returned, so the handlers hold a Ref and look the loader
    // up again. If it is gone no choice runs, not even free ride, which ignores its argument.
    Ref<Scenes::SceneLoader> target(&loader);
    using Analytics::AnalyticsEvents;
    using Analytics::SingleEventButtons;
    struct Entry {
        const char* name;
        const char* text;
        void (*load)(Scenes::SceneLoader&);
    };
    const Entry entries[] = {
        {"CareerButton", "CAREER",
         [](Scenes::SceneLoader& l) {
             AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons::Levels);
             l.LoadLevels();
         }},
        {"FreeRideButton", "FREE RIDE",
         [](Scenes::SceneLoader&) {
             AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons::FreeMode);
             SceneEvents::SendLoadCity();
         }},
        {"OnlineButton", "ONLINE",
         [](Scenes::SceneLoader& l) {
             AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons::PlayOnline);
             l.LoadOnline();
         }},
    };
    float y = -120.0f;
    for (const Entry& e : entries) {
        Button& button = CreateButton(panel.GetGameObject(), e.name, e.text);
        Box(button).Place({0.5f, 1}, {0, y}, {460, 120});
        // The entries array dies with this function, so the handler captures a copy of the pointer
        // and not a reference to e.
        auto load = e.load;
        button.onClick.AddCall([target, load] {
            if (Scenes::SceneLoader* l = target.Get()) load(*l);
        });
        // On the first pass y still holds its starting literal, so the exact comparison picks
        // CAREER alone. The buttons sit at -120, -265 and -410, which leaves 25 units between them
        // at a height of 120.
        if (y == -120.0f) button.GetGameObject().AddComponent<NavigationMark>().first = true;
        y -= 145.0f;
    }
    UiStyle quiet;
    quiet.accent = Color(0.3f, 0.34f, 0.44f);
    Button& back = CreateButton(panel.GetGameObject(), "RaceChoiceBackButton", "BACK", quiet);
    Box(back).Place({0.5f, 0}, {0, 36}, {460, 100});
    back.onClick.AddCall([] { Menu::MenuUIEvents::SendCancelTypeOfRaceButtonClicked(); });
    back.GetGameObject().AddComponent<NavigationMark>().back = true;
}

} // namespace Vordane
