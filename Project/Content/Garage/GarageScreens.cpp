#include "Content/Garage/GarageScreens.h"

#include "Scripts/Data/CarRoster.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/CarSelection/CarItems.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/CarSelection/Lock.h"
#include "Scripts/Menu/Currency/BuyButton.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Menu/PlayButton.h"
#include "Scripts/Menu/Tuning/TuningButtons.h"
#include "Scripts/Menu/Upgrade/CarStatsDisplay.h"
#include "Scripts/Menu/Upgrade/UpgradeButton.h"
#include "Scripts/Wallet/CurrencyText.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

const Color Ink(0.05f, 0.07f, 0.13f, 0.82f);
const Color Money(0.45f, 0.95f, 0.55f);
const Color Gold(1.0f, 0.82f, 0.3f);
const Color Soft(0.7f, 0.8f, 0.95f);

RectTransform& Box(Component& c) { return *RectTransform::Of(c.GetGameObject()); }
RectTransform& Box(GameObject& go) { return *RectTransform::Of(go); }

// Subscriptions a scene builder makes for a screen, released with the object.
class ConnectionHolder : public Component {
public:
    ConnectionSet connections;
    void OnDestroy() override { connections.Clear(); }
};

// The shown car's name, from the roster entry the garage announces.
class CarNameText : public Component {
public:
    void OnCreate() override {
        _label = GetComponent<Label>();
        _locked = Menu::MenuUIEvents::ChoseLockedCar.Connect(this, &CarNameText::Show);
        _unlocked = Menu::MenuUIEvents::ChoseUnlockedCar.Connect(this, &CarNameText::Show);
    }
    void OnDestroy() override {
        _locked.Disconnect();
        _unlocked.Disconnect();
    }
    void Show(const CarEntity& car) {
        const auto& roster = CarRoster();
        const int i = car.Data().Index;
        if (Label* label = _label.Get(); label && i >= 0 && size_t(i) < roster.size()) label->SetText(roster[size_t(i)].name);
    }

private:
    Ref<Label> _label;
    Connection _locked, _unlocked;
};

// A dark pill with a coloured sign and the amount.
Label& Pill(GameObject& canvas, const char* name, const char* sign, Color signColor, Vector2 at) {
    Image& pill = CreateImage(canvas, std::string(name) + "Pill", Ink, Sprites::RoundedRect(36), ImageType::Sliced);
    Box(pill).Place({0, 1}, at, {330, 76});
    if (*sign) {
        Label& mark = CreateLabel(pill.GetGameObject(), std::string(name) + "Sign", sign, 44.0f, signColor);
        mark.font = FontFace::Bold;
        Box(mark).Place({0, 0.5f}, {20, 0}, {50, 70});
    } else {
        Image& coin = CreateImage(pill.GetGameObject(), std::string(name) + "Sign", signColor, Sprites::IconSprite(Icon::Coin));
        Box(coin).Place({0, 0.5f}, {20, 0}, {50, 50});
    }
    Label& amount = CreateLabel(pill.GetGameObject(), std::string(name) + "Text", "", 42.0f);
    amount.font = FontFace::Bold;
    amount.horizontalAlign = HorizontalAlign::Left;
    Box(amount).Stretch(78, 0, 20, 0);
    return amount;
}

void BuildWallet(GameObject& canvas) {
    Pill(canvas, "Dollars", "$", Money, {40, -36}).GetGameObject().AddComponent<Menu::CurrencyText>()._currencyTemplate = "{0}";
    Pill(canvas, "Coins", "", Gold, {390, -36}).GetGameObject().AddComponent<Menu::CoinsText>()._currencyTemplate = "{0}";
}

Slider& StatBar(GameObject& panel, const char* name, const char* text, float y) {
    Label& label = CreateLabel(panel, std::string(name) + "Label", text, 30.0f, Soft);
    label.horizontalAlign = HorizontalAlign::Left;
    Box(label).Place({0, 1}, {28, y}, {200, 44});
    UiStyle bar;
    bar.accent = Color(0.3f, 0.8f, 1.0f);
    bar.track = Color(0.2f, 0.24f, 0.32f);
    Slider& slider = CreateSlider(panel, name, 0.0f, 1.0f, 0.0f, bar);
    slider.interactable = false;
    Box(slider).Place({0, 1}, {200, y - 6}, {300, 30});
    // Read-outs, not controls: the arrows pass over them.
    slider.GetGameObject().AddComponent<NavigationMark>().skip = true;
    if (RectTransform* handle = slider.handleRect.Get()) handle->GetGameObject().SetActive(false);
    return slider;
}

void BuildStats(GameObject& canvas, Menu::CarSelection& roster) {
    Image& panel = CreateImage(canvas, "CarStats", Ink, Sprites::RoundedRect(32), ImageType::Sliced);
    Box(panel).Place({0, 1}, {40, -140}, {540, 300});
    auto& stats = panel.GetGameObject().AddComponent<Menu::CarStatsDisplay>();
    stats._carSelection = &roster;
    // Bar maxima a little past the roster's best, so every car's bars read against the others.
    stats._speedMax = 280.0f;
    stats._handlingMax = 3200.0f;
    stats._offroadMax = 2200.0f;
    stats._speedSlider = &StatBar(panel.GetGameObject(), "SpeedBar", "SPEED", -30);
    stats._handlingSlider = &StatBar(panel.GetGameObject(), "HandlingBar", "POWER", -90);
    stats._offroadSlider = &StatBar(panel.GetGameObject(), "OffroadBar", "WEIGHT", -150);
    Label& cost = CreateLabel(panel.GetGameObject(), "StatsCost", "", 40.0f, Money);
    cost.font = FontFace::Bold;
    cost.horizontalAlign = HorizontalAlign::Left;
    Box(cost).Place({0, 0}, {28, 18}, {480, 64});
    stats._cost = &cost;
    stats._vipCost = &cost;
    stats._costTemplate = "PRICE  ${0}";
    stats._vipCostTemplate = "PRICE  {0} coins";
    Ref<Label> costRef(&cost);
    auto showCost = [costRef](bool shown) {
        if (Label* c = costRef.Get()) c->GetGameObject().SetActive(shown);
    };
    stats._selectedUnlockedCar.AddCall([showCost, costRef] {
        showCost(true);
        if (Label* c = costRef.Get()) {
            c->SetText("OWNED");
            c->color = Soft;
        }
    });
    stats._selectedLockedCar.AddCall([showCost, costRef] {
        showCost(true);
        if (Label* c = costRef.Get()) c->color = Money;
    });
    stats._selectedVIPCar.AddCall([showCost, costRef] {
        showCost(true);
        if (Label* c = costRef.Get()) c->color = Gold;
    });
}

void BuildCarChoice(GameObject& canvas, Menu::CarSelection& roster) {
    Label& name = CreateLabel(canvas, "CarName", "", 70.0f);
    name.font = FontFace::Bold;
    name.shadowColor = Color(0, 0, 0, 0.6f);
    Box(name).Place({0.5f, 1}, {0, -150}, {900, 96});
    name.GetGameObject().AddComponent<CarNameText>();

    Ref<Menu::CarSelection> cars(&roster);
    UiStyle arrow;
    arrow.accent = Color(0.12f, 0.16f, 0.26f, 0.85f);
    Button& left = CreateIconButton(canvas, "PrevCarButton", Icon::ArrowLeft, arrow);
    Box(left).Place({0, 0.5f}, {40, -60}, {130, 130});
    left.onClick.AddCall([cars] {
        if (auto* c = cars.Get()) c->SelectLeft();
    });
    Button& right = CreateIconButton(canvas, "NextCarButton", Icon::ArrowRight, arrow);
    Box(right).Place({1, 0.5f}, {-40, -60}, {130, 130});
    right.onClick.AddCall([cars] {
        if (auto* c = cars.Get()) c->SelectRight();
    });

    // Over the car's lower half: the padlock and the price, opaque only while the car is not bought.
    Image& overlay = CreateImage(canvas, "LockOverlay", Color(0.03f, 0.04f, 0.08f, 0.78f), Sprites::RoundedRect(40), ImageType::Sliced);
    Box(overlay).Place({0.5f, 0}, {0, 190}, {520, 120});
    overlay.GetGameObject().AddComponent<OpacityGroup>().Set(0.0f, false);
    auto& lock = overlay.GetGameObject().AddComponent<Lock>();
    Image& padlock = CreateImage(overlay.GetGameObject(), "LockIcon", Gold, Sprites::IconSprite(Icon::Lock));
    Box(padlock).Place({0, 0.5f}, {30, 0}, {72, 72});
    Label& price = CreateLabel(overlay.GetGameObject(), "LockPrice", "", 50.0f, Color::White());
    price.font = FontFace::Bold;
    Box(price).Stretch(110, 0, 24, 0);
    lock._cost = &price;
    lock._costTemplate = "${0}";
    lock._vipCostTemplate = "{0} coins";
}

Button& TuningBarButton(GameObject& bar, const char* name, const char* text, float x) {
    UiStyle style;
    style.accent = Color(0.16f, 0.22f, 0.36f);
    Button& button = CreateButton(bar, name, text, style);
    Box(button).Place({0, 0.5f}, {x, 0}, {330, 104});
    button.GetGameObject().AddComponent<Menu::TuningButton>();
    return button;
}

// A window of the tuning area: a right-hand panel with its title and the header's back button.
GameObject& TuningWindow(GameObject& canvas, const char* name, const char* title, const char* backName, Button*& backOut) {
    Image& window = CreateImage(canvas, name, Color(0.04f, 0.06f, 0.11f, 0.9f), Sprites::RoundedRect(40), ImageType::Sliced);
    Box(window).Place({1, 0.5f}, {-40, -30}, {760, 820});
    Label& heading = CreateLabel(window.GetGameObject(), std::string(name) + "Title", title, 54.0f);
    heading.font = FontFace::Bold;
    heading.horizontalAlign = HorizontalAlign::Left;
    Box(heading).Place({0, 1}, {40, -30}, {520, 80});
    UiStyle quiet;
    quiet.accent = Color(0.3f, 0.34f, 0.44f);
    Button& back = CreateButton(window.GetGameObject(), backName, "BACK", quiet);
    Box(back).Place({1, 1}, {-30, -30}, {190, 84});
    back.GetGameObject().AddComponent<NavigationMark>().back = true;
    backOut = &back;
    window.GetGameObject().SetActive(false);
    return window.GetGameObject();
}

void UpgradeRow(GameObject& window, Menu::CarSelection& roster, UpgradeQuality quality, const char* title, float y) {
    const std::string name(UpgradeQualityName(quality));
    Image& row = CreateImage(window, name + "Row", Color(0.1f, 0.13f, 0.21f, 0.95f), Sprites::RoundedRect(28), ImageType::Sliced);
    Box(row).Place({0.5f, 1}, {0, y}, {680, 190});
    Label& label = CreateLabel(row.GetGameObject(), name + "Title", title, 42.0f);
    label.font = FontFace::Bold;
    label.horizontalAlign = HorizontalAlign::Left;
    Box(label).Place({0, 1}, {30, -22}, {330, 60});
    Label& levelCaption = CreateLabel(row.GetGameObject(), name + "LevelCaption", "LEVEL", 28.0f, Soft);
    levelCaption.horizontalAlign = HorizontalAlign::Left;
    Box(levelCaption).Place({0, 0}, {30, 30}, {120, 50});
    Label& level = CreateLabel(row.GetGameObject(), name + "Level", "0", 56.0f, Color(0.3f, 0.8f, 1.0f));
    level.font = FontFace::Bold;
    level.horizontalAlign = HorizontalAlign::Left;
    Box(level).Place({0, 0}, {150, 22}, {120, 70});
    Label& ofMax = CreateLabel(row.GetGameObject(), name + "MaxLevel", "/ 9", 30.0f, Soft);
    ofMax.horizontalAlign = HorizontalAlign::Left;
    Box(ofMax).Place({0, 0}, {215, 30}, {120, 50});

    UiStyle buy;
    buy.accent = Color(0.2f, 0.68f, 0.36f);
    Button& button = CreateButton(row.GetGameObject(), name + "Upgrade", "", buy);
    Box(button).Place({1, 0.5f}, {-26, 0}, {270, 120});
    auto& upgrade = button.GetGameObject().AddComponent<Menu::UpgradeButton>();
    upgrade._saveKey = name;
    upgrade._carSelection = &roster;
    upgrade._levelText = &level;
    upgrade._priceText = button.GetGameObject().GetComponentInChildren<Label>(true);
    if (quality == UpgradeQuality::Engine) button.GetGameObject().AddComponent<NavigationMark>().first = true;
}

// The row of tiles in the bar: a tap on a bought car's tile shows it; a car not bought shows dim
// with a padlock until it is bought.
void BuildCarTiles(GameObject& bar, Menu::CarSelection& roster) {
    GameObject& row = CreateBox(bar, "CarTiles").GetGameObject();
    Box(row).Place({0, 0.5f}, {770, 0}, {640, 110});
    row.AddComponent<Menu::CarItems>();
    Ref<Menu::CarSelection> cars(&roster);
    const auto& names = CarRoster();
    for (size_t i = 0; i < names.size(); ++i) {
        UiStyle style;
        style.accent = Color(0.14f, 0.18f, 0.28f);
        style.fontSize = 22.0f;
        style.cornerRadius = 18.0f;
        Button& tile = CreateButton(row, "CarTile" + std::to_string(i), names[i].name, style);
        Box(tile).Place({0, 0.5f}, {float(i) * 108.0f, 0}, {100, 96});
        auto& item = tile.GetGameObject().AddComponent<Menu::CarItem>();
        item._carIndex = int(i);
        Ref<Image> face(tile.GetGameObject().GetComponent<Image>());
        Image& padlock = CreateImage(tile.GetGameObject(), "TileLock", Gold, Sprites::IconSprite(Icon::Lock));
        Box(padlock).Place({1, 1}, {-6, -6}, {28, 28});
        Ref<GameObject> lockMark(&padlock.GetGameObject());
        item._carUnlocked.AddCall([lockMark] {
            if (GameObject* m = lockMark.Get()) m->SetActive(false);
        });
        item._select.AddCall([face] {
            if (Image* f = face.Get()) f->color = Color(1.0f, 0.55f, 0.12f);
        });
        item._deselect.AddCall([face] {
            if (Image* f = face.Get()) f->color = Color(0.14f, 0.18f, 0.28f);
        });
        const int index = int(i);
        Ref<Menu::CarItem> itemRef(&item);
        tile.onClick.AddCall([cars, itemRef, index] {
            Menu::CarItem* it = itemRef.Get();
            Menu::CarSelection* c = cars.Get();
            if (it && c && Menu::CarSelection::IsCarUnlocked(c->GetRuntime(), index)) {
                it->OnClick();
                c->ChangeCarIndexTo(index);
            }
        });
    }
}

struct MainScreen {
    Ref<GameObject> main, upgrade, customize;
};

void Show(const MainScreen& s, GameObject* window) {
    if (GameObject* m = s.main.Get()) m->SetActive(window == nullptr);
    for (const Ref<GameObject>& w : {s.upgrade, s.customize})
        if (GameObject* go = w.Get()) go->SetActive(go == window);
}

} // namespace

void BuildGarageScreens(Scene& scene, GarageScreens& screens) {
    Menu::CarSelection& roster = *screens.roster;
    GameObject& canvas = CreateCanvas(scene, "GarageCanvas");
    BuildWallet(canvas);
    BuildStats(canvas, roster);

    GameObject& main = CreateBox(canvas, "MainScreen").GetGameObject();
    Box(main).Stretch();
    BuildCarChoice(main, roster);

    // The bottom bar: the tuning buttons on the left, the play button on the right.
    Image& bar = CreateImage(main, "Downbar", Color(0.03f, 0.04f, 0.08f, 0.72f));
    Box(bar).Place({0.5f, 0}, {0, 0}, {1920, 150});
    RectTransform::Of(bar.GetGameObject())->SetAnchors({0, 0}, {1, 0});
    RectTransform::Of(bar.GetGameObject())->sizeDelta = {0, 150};
    bar.GetGameObject().AddComponent<Menu::Downbar>();
    Button& upgradeMenu = TuningBarButton(bar.GetGameObject(), "UpgradeMenuButton", "UPGRADE", 40);
    Button& customizeMenu = TuningBarButton(bar.GetGameObject(), "CustomizeButton", "CUSTOMISE", 400);

    BuildCarTiles(bar.GetGameObject(), roster);

    UiStyle playStyle;
    playStyle.accent = Color(1.0f, 0.55f, 0.12f);
    playStyle.fontSize = 56.0f;
    Button& play = CreateButton(main, "PlayButton", "PLAY", playStyle);
    Box(play).Place({1, 0}, {-40, 30}, {440, 150});
    play.GetGameObject().AddComponent<NavigationMark>().first = true;
    auto& buyCar = play.GetGameObject().AddComponent<Menu::BuyCarButton>();
    buyCar._carSelection = &roster;
    buyCar.SetEnabled(false);
    screens.buyCar = &buyCar;
    auto& playButton = play.GetGameObject().AddComponent<Menu::PlayButton>();
    Image& lockMark = CreateImage(play.GetGameObject(), "PlayLock", Color::White(), Sprites::IconSprite(Icon::Lock));
    Box(lockMark).Place({0, 1}, {16, -16}, {48, 48});
    playButton._lockedButton = &lockMark.GetGameObject();
    Ref<Label> playText(play.GetGameObject().GetComponentInChildren<Label>(true));
    Ref<Menu::PlayButton> playRef(&playButton);
    playButton._play.AddCall([playRef] {
        if (Menu::PlayButton* p = playRef.Get()) p->ShowTypeOfRace();
    });
    Ref<Menu::BuyCarButton> buyRef(&buyCar);
    playButton._unlockCar.AddCall([buyRef] {
        Menu::BuyCarButton* buy = buyRef.Get();
        if (!buy) return;
        Menu::MenuUIEvents::SendPurchaseConfirmation(buy->GetPrice(), buy->IsVip(), [buyRef](bool yes) {
            if (Menu::BuyCarButton* b = buyRef.Get()) b->ConfirmationResult(yes);
        });
    });
    // The button's word follows its behaviour.
    auto word = [playText](const char* text) {
        if (Label* l = playText.Get()) l->SetText(text);
    };
    auto& words = play.GetGameObject().AddComponent<ConnectionHolder>();
    words.connections.Add(Menu::MenuUIEvents::ChoseLockedCar.Connect([word](const CarEntity&) { word("UNLOCK"); }));
    words.connections.Add(Menu::MenuUIEvents::ChoseUnlockedCar.Connect([word](const CarEntity&) { word("PLAY"); }));

    // Upgrade window: one row per quality.
    Button* upgradeBack = nullptr;
    Button* customizeBack = nullptr;
    GameObject& upgrade = TuningWindow(canvas, "UpgradeWindow", "UPGRADE", "UpgradeBackButton", upgradeBack);
    UpgradeRow(upgrade, roster, UpgradeQuality::Engine, "ENGINE", -140);
    UpgradeRow(upgrade, roster, UpgradeQuality::Speed, "TOP SPEED", -350);
    UpgradeRow(upgrade, roster, UpgradeQuality::Brake, "BRAKES", -560);

    // Customisation menu: its windows (paint, neon, glass, wheels) hang below the title.
    GameObject& customize = TuningWindow(canvas, "CustomizeWindow", "CUSTOMISE", "CustomizeBackButton", customizeBack);
    Label& soon = CreateLabel(customize, "CustomizeSoon", "Paint, neon, glass and wheels open here.", 36.0f, Soft);
    Box(soon).Place({0.5f, 0.5f}, {0, 0}, {640, 200});

    MainScreen s{&main, &upgrade, &customize};
    upgradeMenu.onClick.AddCall([s] {
        Menu::TuningButton::SendUpgradeButtonClicked();
        Show(s, s.upgrade.Get());
    });
    customizeMenu.onClick.AddCall([s] {
        Menu::TuningButton::SendCustomisationButtonClicked();
        Show(s, s.customize.Get());
    });
    for (Button* back : {upgradeBack, customizeBack}) {
        back->onClick.AddCall([s] {
            Menu::HeaderButton::SendTuningButtonCancelled();
            Show(s, nullptr);
        });
    }
}

} // namespace Vordane
