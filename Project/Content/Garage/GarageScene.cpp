#include "Content/Garage/GarageScene.h"

#include "Content/Garage/GarageRoom.h"
#include "Content/Shell/SceneShell.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Analytics/OnlineButton.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/GameInitializer/RetryConnectionPopup.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "Scripts/Wallet/Currency.h"
#include "Scripts/Wallet/CurrencyText.h"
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

const Color Ink(0.05f, 0.07f, 0.13f, 0.82f);
const Color Money(0.45f, 0.95f, 0.55f);

RectTransform& Box(Component& c) { return *RectTransform::Of(c.GetGameObject()); }

// A dark pill with a coloured sign and the amount.
void BuildWallet(GameObject& canvas) {
    Image& pill = CreateImage(canvas, "DollarsPill", Ink, Sprites::RoundedRect(36), ImageType::Sliced);
    Box(pill).Place({0, 1}, {40, -36}, {360, 76});
    Label& sign = CreateLabel(pill.GetGameObject(), "DollarsSign", "$", 46.0f, Money);
    sign.font = FontFace::Bold;
    Box(sign).Place({0, 0.5f}, {22, 0}, {50, 70});
    Label& amount = CreateLabel(pill.GetGameObject(), "DollarsText", "", 44.0f);
    amount.font = FontFace::Bold;
    amount.horizontalAlign = HorizontalAlign::Left;
    Box(amount).Stretch(80, 0, 20, 0);
    amount.GetGameObject().AddComponent<Menu::CurrencyText>()._currencyTemplate = "{0}";
}

void BuildCarTitle(GameObject& canvas, int carIndex) {
    const auto& roster = CarRoster();
    if (carIndex < 0 || size_t(carIndex) >= roster.size()) return;
    // Bottom left, clear of the banner at the top and the play area on the right.
    Label& name = CreateLabel(canvas, "CarName", roster[size_t(carIndex)].name, 64.0f);
    name.font = FontFace::Bold;
    name.horizontalAlign = HorizontalAlign::Left;
    name.shadowColor = Color(0, 0, 0, 0.6f);
    Box(name).Place({0, 0}, {48, 40}, {900, 90});
}

// The play area: one button per way of driving, on the right where the car leaves room.
void BuildPlayArea(GameObject& canvas, Scenes::SceneLoader& loader) {
    Image& panel = CreateImage(canvas, "PlayArea", Ink, Sprites::RoundedRect(40), ImageType::Sliced);
    Box(panel).Place({1, 0}, {-40, 40}, {520, 520});
    Label& heading = CreateLabel(panel.GetGameObject(), "PlayHeading", "DRIVE", 46.0f, Color(0.7f, 0.8f, 0.95f));
    heading.font = FontFace::Bold;
    Box(heading).Place({0.5f, 1}, {0, -20}, {440, 70});

    Ref<Scenes::SceneLoader> target(&loader);
    struct Entry {
        const char* name;
        const char* text;
        void (*load)(Scenes::SceneLoader&);
    };
    using Analytics::AnalyticsEvents;
    using Analytics::SingleEventButtons;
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
    float y = -110.0f;
    bool first = true;
    for (const Entry& e : entries) {
        Button& button = CreateButton(panel.GetGameObject(), e.name, e.text);
        Box(button).Place({0.5f, 1}, {0, y}, {440, 110});
        auto load = e.load;
        button.onClick.AddCall([target, load] {
            if (Scenes::SceneLoader* l = target.Get()) load(*l);
        });
        if (first) button.GetGameObject().AddComponent<NavigationMark>().first = true;
        first = false;
        y -= 130.0f;
    }
}

// The check runs once as the garage opens; offline, a pop-up offers another try. Play never waits
// for it: the city needs no network.
void BuildConnectionCheck(Scene& scene) {
    auto& check = scene.CreateObject("ConnectionCheck").AddComponent<InternetConnection>();
    GameObject& canvas = CreateCanvas(scene, "ConnectionCanvas", 50);
    Image& dim = CreateImage(canvas, "RetryConnectionPopup", Color(0.02f, 0.03f, 0.06f, 0.55f));
    dim.raycastTarget = true;
    GameObject& popupObject = dim.GetGameObject();
    auto& popup = popupObject.AddComponent<RetryConnectionPopup>();
    popup.runner = &check;
    Image& panel = CreatePanel(popupObject, "RetryPanel");
    panel.color = Color(0.08f, 0.1f, 0.17f, 0.96f);
    Box(panel).Place({0.5f, 0.5f}, {0, 0}, {760, 400});
    Label& title = CreateLabel(panel.GetGameObject(), "RetryTitle", "No connection", 54.0f);
    title.font = FontFace::Bold;
    Box(title).Place({0.5f, 1}, {0, -40}, {680, 80});
    Label& body = CreateLabel(panel.GetGameObject(), "RetryText",
                              "The game could not reach the internet. You can keep playing offline.", 34.0f,
                              Color(0.78f, 0.84f, 0.94f));
    Box(body).Place({0.5f, 1}, {0, -130}, {660, 110});
    Button& retry = CreateButton(panel.GetGameObject(), "RetryButton", "RETRY");
    Box(retry).Place({0.5f, 0}, {-150, 40}, {260, 100});
    retry.onClick.AddCall(&popup, &RetryConnectionPopup::Retry);
    retry.GetGameObject().AddComponent<NavigationMark>().first = true;
    UiStyle quiet;
    quiet.accent = Color(0.3f, 0.34f, 0.44f);
    Button& close = CreateButton(panel.GetGameObject(), "RetryCloseButton", "PLAY OFFLINE", quiet);
    Box(close).Place({0.5f, 0}, {150, 40}, {300, 100});
    close.onClick.AddCall(static_cast<PopUp*>(&popup), &PopUp::DisablePopUp);
    close.GetGameObject().AddComponent<NavigationMark>().back = true;
}

} // namespace

void BuildGarageScene(Scene& scene) {
    const GarageRoom room = BuildGarageRoom(scene);
    SceneShell shell = BuildSceneShell(scene, {.loadingScreen = true});
    scene.CreateObject("Wallet").AddComponent<Menu::Currency>();

    GameObject& canvas = CreateCanvas(scene, "GarageCanvas");
    BuildWallet(canvas);
    BuildCarTitle(canvas, room.carIndex);
    BuildPlayArea(canvas, *shell.loader);
    BuildConnectionCheck(scene);
}

} // namespace Vordane
