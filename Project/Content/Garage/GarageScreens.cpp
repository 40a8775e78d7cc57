/*
 * Builds the garage's main canvas and wires it to the car roster: the wallet pills, stats panel,
 * car choice, bottom bar with tiles, play button and the two tuning windows. Small helpers create
 * and place the widgets, and menu components on them receive pointers to the labels and to the
 * roster, so that later changes arrive through events and not through this code. The main screen
 * and the tuning windows take turns through Show. Callbacks hold Ref handles and test them on each
 * call, because they run long after the builders have returned.
 */
#include "Content/Garage/GarageScreens.h"

#include "Content/Cars/CarModels.h"
#include "Content/Garage/CarTilePictures.h"
#include "Content/Garage/CustomiseWindows.h"
#include "Content/Settings/SettingsScreen.h"
#include "Content/Style/Layout.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/CarSelection/CarItems.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/CarSelection/Lock.h"
#include "Scripts/Menu/CarNameText.h"
#include "Scripts/Menu/Currency/BuyButton.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Menu/PlayButton.h"
#include "Scripts/Menu/Tuning/TuningButtons.h"
#include "Scripts/Menu/Upgrade/CarStatsDisplay.h"
#include "Scripts/Menu/Upgrade/UpgradeButton.h"
#include "Scripts/UI/ConnectionHolder.h"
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

using Kit::Box;
using Style::Role;

// A dark pill with a coloured sign and the amount.
Label& Pill(GameObject& area, const char* name, const char* sign, Color signColor, Vector2 at) {
    Image& pill = Kit::Plate(area, std::string(name) + "Pill", Style::Ink, Style::Radius::Panel, {0, 1}, at, {330, 76});
    // A sign with no characters selects the coin icon, so the pointer must lead to a string and
    // must not be null. Both kinds of mark take up x 20 to 70 of the pill, and the amount starts
    // at 78.
    if (*sign) {
        Label& mark = Kit::Text(pill.GetGameObject(), std::string(name) + "Sign", sign, 44.0f, signColor, true);
        Box(mark).Place({0, 0.5f}, {20, 0}, {50, 70});
    } else {
        Image& coin = CreateImage(pill.GetGameObject(), std::string(name) + "Sign", signColor, Sprites::IconSprite(Icon::Coin));
        Box(coin).Place({0, 0.5f}, {20, 0}, {50, 50});
    }
    Label& amount = Kit::Text(pill.GetGameObject(), std::string(name) + "Text", "", Style::Type::Value, Style::Text, true);
    amount.horizontalAlign = HorizontalAlign::Left;
    Box(amount).Stretch(78, 0, 20, 0);
    return amount;
}

void BuildWallet(GameObject& area) {
    // The template is the bare number, as the sign is a widget of its own. The pills are 330 wide
    // and 350 apart, which leaves a gap of 20; the settings button at 700 continues the same step.
    Pill(area, "Dollars", "$", Style::Money, {0, -20}).GetGameObject().AddComponent<Menu::CurrencyText>()._currencyTemplate = "{0}";
    Pill(area, "Coins", "", Style::Gold, {350, -20}).GetGameObject().AddComponent<Menu::CoinsText>()._currencyTemplate = "{0}";
}

Slider& StatBar(GameObject& panel, const char* name, const char* text, float y) {
    Label& label = Kit::Text(panel, std::string(name) + "Label", text, Style::Type::Caption, Style::Quiet);
    label.horizontalAlign = HorizontalAlign::Left;
    Box(label).Place({0, 1}, {28, y}, {200, 44});
    UiStyle bar;
    bar.accent = Style::Meter;
    bar.track = Style::Track;
    // The slider itself runs from 0 to 1; the maxima in the cars' own units are set on
    // CarStatsDisplay in BuildStats.
    Slider& slider = CreateSlider(panel, name, 0.0f, 1.0f, 0.0f, bar);
    slider.interactable = false;
    // The drop of 6 centres the bar on its caption. For y = -30 the caption spans -30 to -74 and
    // the bar -36 to -66, so their middles are -52 and -51.
    Box(slider).Place({0, 1}, {200, y - 6}, {300, 30});
    // Read-outs, not controls: the arrows pass over them.
    slider.GetGameObject().AddComponent<NavigationMark>().skip = true;
    // A bar that cannot be dragged needs no handle. The reference may be empty, hence the test.
    if (RectTransform* handle = slider.handleRect.Get()) handle->GetGameObject().SetActive(false);
    return slider;
}

void BuildStats(GameObject& area, Menu::CarSelection& roster) {
    // The pills end at -96 (20 down, 76 high), so a top of -116 leaves a gap of 20 below them.
    Image& panel = Kit::Plate(area, "CarStats", Style::Ink, Style::Radius::Panel, {0, 1}, {0, -116}, {540, 300});
    auto& stats = panel.GetGameObject().AddComponent<Menu::CarStatsDisplay>();
    stats._carSelection = &roster;
    // Bar maxima a little past the roster's best, so every car's bars read against the others.
    stats._speedMax = 280.0f;
    stats._handlingMax = 3200.0f;
    stats._offroadMax = 2200.0f;
    stats._speedSlider = &StatBar(panel.GetGameObject(), "SpeedBar", "SPEED", -30);
    // From here the component's field names and the words on screen differ: the handling slider is
    // captioned POWER and the offroad slider WEIGHT. The maxima above go with the fields, not with
    // the captions.
    stats._handlingSlider = &StatBar(panel.GetGameObject(), "HandlingBar", "POWER", -90);
    stats._offroadSlider = &StatBar(panel.GetGameObject(), "OffroadBar", "WEIGHT", -150);
    Label& cost = Kit::Text(panel.GetGameObject(), "StatsCost", "", 40.0f, Style::Money, true);
    cost.horizontalAlign = HorizontalAlign::Left;
    Box(cost).Place({0, 0}, {28, 18}, {480, 64});
    stats._cost = &cost;
    // Both prices share one label, so whichever the component writes last is what shows. The
    // handlers below give it the colour that goes with the kind of car.
    stats._vipCost = &cost;
    stats._costTemplate = "PRICE  ${0}";
    stats._vipCostTemplate = "PRICE  {0} coins";
    Ref<Label> costRef(&cost);
    auto showCost = [costRef](bool shown) {
        if (Label* c = costRef.Get()) c->GetGameObject().SetActive(shown);
    };
    // For an owned car the handler writes the word itself. The two locked cases below change only
    // the colour and leave the text to the component's templates.
    stats._selectedUnlockedCar.AddCall([showCost, costRef] {
        showCost(true);
        if (Label* c = costRef.Get()) {
            c->SetText("OWNED");
            c->color = Style::Quiet;
        }
    });
    stats._selectedLockedCar.AddCall([showCost, costRef] {
        showCost(true);
        if (Label* c = costRef.Get()) c->color = Style::Money;
    });
    stats._selectedVIPCar.AddCall([showCost, costRef] {
        showCost(true);
        if (Label* c = costRef.Get()) c->color = Style::Gold;
    });
}

void BuildCarChoice(GameObject& area, Menu::CarSelection& roster) {
    Label& name = Kit::Text(area, "CarName", "", 70.0f, Style::Text, true);
    name.shadowColor = Color(0, 0, 0, 0.6f);
    Box(name).Place({0.5f, 1}, {0, -130}, {900, 96});
    name.GetGameObject().AddComponent<Menu::CarNameText>();

    // The arrows keep a Ref to the roster instead of the reference, so a click that finds no
    // roster does nothing.
    Ref<Menu::CarSelection> cars(&roster);
    Button& left = Kit::IconAction(area, "PrevCarButton", Icon::ArrowLeft, Role::Quiet, {0, 0.5f}, {0, -60}, 130);
    left.onClick.AddCall([cars] {
        if (auto* c = cars.Get()) c->SelectLeft();
    });
    Button& right = Kit::IconAction(area, "NextCarButton", Icon::ArrowRight, Role::Quiet, {1, 0.5f}, {0, -60}, 130);
    right.onClick.AddCall([cars] {
        if (auto* c = cars.Get()) c->SelectRight();
    });

    // Over the car's lower half, above the row of tiles: the padlock and the price, opaque only while
    // the car is not bought.
    Image& overlay = Kit::Plate(area, "LockOverlay", Style::Shade, 40, {0.5f, 0}, {0, 320}, {520, 120});
    // Hidden through opacity and not by deactivating the object, so the overlay and its Lock
    // component stay active from the start.
    overlay.GetGameObject().AddComponent<OpacityGroup>().Set(0.0f, false);
    auto& lock = overlay.GetGameObject().AddComponent<Lock>();
    Image& padlock = CreateImage(overlay.GetGameObject(), "LockIcon", Style::Gold, Sprites::IconSprite(Icon::Lock));
    Box(padlock).Place({0, 0.5f}, {30, 0}, {72, 72});
    Label& price = Kit::Text(overlay.GetGameObject(), "LockPrice", "", 50.0f, Style::Text, true);
    Box(price).Stretch(110, 0, 24, 0);
    // Lock gets the label and both templates, one for dollars and one for coins, and the overlay's
    // text is left to it; nothing here writes a price.
    lock._cost = &price;
    lock._costTemplate = "${0}";
    lock._vipCostTemplate = "{0} coins";
}

// Adds the look and the TuningButton component only. The click is wired in BuildGarageScreens,
// once the windows it opens exist. At 300 wide, buttons at x 0 and 320 stand 20 apart.
Button& TuningBarButton(GameObject& bar, const char* name, const char* text, float x) {
    Button& button = Kit::Action(bar, name, text, Role::Quiet, {0, 0.5f}, {x, 0}, {300, 104});
    button.GetGameObject().AddComponent<Menu::TuningButton>();
    return button;
}

} // namespace

// A window of the tuning area: a right-hand panel with its title and the header's back button.
GameObject& TuningWindow(GameObject& area, const char* name, const char* title, const char* backName, Button*& backOut) {
    Image& window = CreateImage(area, name, Style::Panel, Sprites::RoundedRect(40), ImageType::Sliced);
    Box(window).Place({1, 0.5f}, {0, -20}, {760, 820});
    Label& heading = Kit::Text(window.GetGameObject(), std::string(name) + "Title", title, Style::Type::Heading, Style::Text, true);
    heading.horizontalAlign = HorizontalAlign::Left;
    Box(heading).Place({0, 1}, {40, -30}, {480, 80});
    Button& back = Kit::Action(window.GetGameObject(), backName, "BACK", Role::Cancel, {1, 1}, {-30, -20}, {200, 100});
    back.GetGameObject().AddComponent<NavigationMark>().back = true;
    // The caller gets the button and wires its click, because this builder does not know which
    // screen should return.
    backOut = &back;
    // Built inactive, so the garage opens on the main screen. Callers still add their rows and
    // menus to the returned object, and Show switches it on later.
    window.GetGameObject().SetActive(false);
    return window.GetGameObject();
}

namespace {

void UpgradeRow(GameObject& window, Menu::CarSelection& roster, UpgradeQuality quality, const char* title, float y) {
    // The quality's name is both the prefix of the row's object names and, further down, the
    // upgrade's save key. Changing what UpgradeQualityName returns would change the key the button
    // works with.
    const std::string name(UpgradeQualityName(quality));
    Image& row = CreateImage(window, name + "Row", Style::Raised, Sprites::RoundedRect(Style::Radius::Button), ImageType::Sliced);
    Box(row).Place({0.5f, 1}, {0, y}, {680, 190});
    Label& label = Kit::Text(row.GetGameObject(), name + "Title", title, Style::Type::Value, Style::Text, true);
    label.horizontalAlign = HorizontalAlign::Left;
    Box(label).Place({0, 1}, {30, -22}, {330, 60});
    Label& levelCaption = Kit::Text(row.GetGameObject(), name + "LevelCaption", "LEVEL", 28.0f, Style::Quiet);
    levelCaption.horizontalAlign = HorizontalAlign::Left;
    Box(levelCaption).Place({0, 0}, {30, 30}, {120, 50});
    Label& level = Kit::Text(row.GetGameObject(), name + "Level", "0", 56.0f, Style::Meter, true);
    level.horizontalAlign = HorizontalAlign::Left;
    Box(level).Place({0, 0}, {150, 22}, {120, 70});
    // A fixed text that no upgrade table feeds: if the number of levels changes, this has to
    // change with it.
    Label& ofMax = Kit::Text(row.GetGameObject(), name + "MaxLevel", "/ 9", Style::Type::Caption, Style::Quiet);
    ofMax.horizontalAlign = HorizontalAlign::Left;
    Box(ofMax).Place({0, 0}, {215, 30}, {120, 50});

    Button& button = Kit::Action(row.GetGameObject(), name + "Upgrade", "", Role::Confirm, {1, 0.5f}, {-26, 0}, {270, 120});
    auto& upgrade = button.GetGameObject().AddComponent<Menu::UpgradeButton>();
    upgrade._saveKey = name;
    upgrade._carSelection = &roster;
    upgrade._levelText = &level;
    // Kit::Action was given an empty caption; the label it made for the button is found here and
    // handed over to show the price.
    upgrade._priceText = button.GetGameObject().GetComponentInChildren<Label>(true);
    Label& gain = Kit::Text(row.GetGameObject(), name + "Gain", "", 24.0f, Style::Quiet);
    gain.horizontalAlign = HorizontalAlign::Left;
    gain.wordWrap = false; // one line between the level and the button
    // A tight fit: the text runs from 266 to 382, and the button, 270 wide and 26 from the right
    // edge of a 680 row, starts at 384. A wider gain text would run under the button.
    Box(gain).Place({0, 0}, {266, 30}, {116, 50});
    upgrade._gainText = &gain;
    // Only the engine row, the top one, is marked, so the three rows do not compete for the first
    // place in navigation.
    if (quality == UpgradeQuality::Engine) button.GetGameObject().AddComponent<NavigationMark>().first = true;
}

// The row of tiles above the bar: a tap on a bought car's tile shows it; a car not bought shows dim
// with a padlock until it is bought.
void BuildCarTiles(GameObject& area, Menu::CarSelection& roster) {
    constexpr Vector2 TileSize{150, Style::TouchMin};
    constexpr float TileGap = 12.0f;
    const auto& names = CarRoster();
    GameObject& row = CreateBox(area, "CarTiles").GetGameObject();
    // One gap fewer than tiles, so that the row is centred exactly. With 5 cars the width is 5 *
    // 162 - 12 = 798, and the last tile runs from 648 to 798.
    Box(row).Place({0.5f, 0}, {0, 190}, {float(names.size()) * (TileSize.x + TileGap) - TileGap, TileSize.y});
    row.AddComponent<Menu::CarItems>();
    Ref<Menu::CarSelection> cars(&roster);
    for (size_t i = 0; i < names.size(); ++i) {
        Button& tile = Kit::Action(row, "CarTile" + std::to_string(i), names[i].name, Role::Quiet, {0, 0.5f},
                                   {float(i) * (TileSize.x + TileGap), 0}, TileSize);
        if (Label* text = tile.GetGameObject().GetComponentInChildren<Label>(true)) {
            text->maxFontSize = Style::Type::Small;
            Box(*text).Stretch(8, 8, 8, 8);
        }
        AddCarTilePicture(tile.GetGameObject(), RosterCarSpec(names[i]));
        auto& item = tile.GetGameObject().AddComponent<Menu::CarItem>();
        // The index is the car's place in CarRoster(), the same list from which GarageScene makes
        // the roster's cars. Tiles built from another list or in another order would select the
        // wrong car.
        item._carIndex = int(i);
        Ref<Image> face(tile.GetGameObject().GetComponent<Image>());
        Image& padlock = CreateImage(tile.GetGameObject(), "TileLock", Style::Gold, Sprites::IconSprite(Icon::Lock));
        Box(padlock).Place({1, 1}, {-6, -6}, {28, 28});
        Ref<GameObject> lockMark(&padlock.GetGameObject());
        // The padlock is created visible and this event hides it. No handler here brings it back,
        // so a car counts as locked until the item reports otherwise.
        item._carUnlocked.AddCall([lockMark] {
            if (GameObject* m = lockMark.Get()) m->SetActive(false);
        });
        // The highlight follows the item's own events and is not set in the click handler, which
        // keeps the tile's colour in the hands of CarItem.
        item._select.AddCall([face] {
            if (Image* f = face.Get()) f->color = Style::Hero;
        });
        item._deselect.AddCall([face] {
            if (Image* f = face.Get()) f->color = Style::Tile;
        });
        const int index = int(i);
        Ref<Menu::CarItem> itemRef(&item);
        tile.onClick.AddCall([cars, itemRef, index] {
            Menu::CarItem* it = itemRef.Get();
            Menu::CarSelection* c = cars.Get();
            // The lock is checked at the moment of the tap and not when the tile is built, so a
            // car bought while the garage is open answers without rebuilding the row. A tap on a
            // locked car does nothing at all.
            if (it && c && Menu::CarSelection::IsCarUnlocked(c->GetRuntime(), index)) {
                it->OnClick();
                c->ChangeCarIndexTo(index);
            }
        });
    }
}

// The three screens that exclude one another. The click handlers keep copies of this struct, so it
// may be a local of the builder.
struct MainScreen {
    Ref<GameObject> main, upgrade, customize;
};

// Makes one screen visible and hides the other two. A null window means the main screen: Show(s,
// nullptr) turns main on and both windows off, while passing the upgrade window turns main and
// customize off and upgrade on. Since a Ref that finds nothing also yields null, a missing window
// leads back to the main screen.
void Show(const MainScreen& s, GameObject* window) {
    if (GameObject* m = s.main.Get()) m->SetActive(window == nullptr);
    for (const Ref<GameObject>& w : {s.upgrade, s.customize})
        if (GameObject* go = w.Get()) go->SetActive(go == window);
}

} // namespace

void BuildGarageScreens(Scene& scene, GarageScreens& screens) {
    // The caller must have set the roster, as it is dereferenced here without a test. The other
    // fields are filled in further down.
    Menu::CarSelection& roster = *screens.roster;
    GameObject& canvas = CreateCanvas(scene, "GarageCanvas");
    GameObject& area = Kit::SafeArea(canvas);
    // The wallet and the stats go into the canvas's own area and not under MainScreen, so Show
    // leaves them visible while a tuning window is open and the player can watch both.
    BuildWallet(area);
    BuildStats(area, roster);

    GameObject& main = CreateBox(canvas, "MainScreen").GetGameObject();
    Box(main).Stretch();
    // The bottom bar across the whole width (its buttons inside the safe margins): the tuning buttons
    // on the left, the play button on the right, the car tiles in a row above it.
    GameObject& downbar = CreateBox(main, "Downbar").GetGameObject();
    Box(downbar).Stretch();
    downbar.AddComponent<Menu::Downbar>();
    Image& bar = CreateImage(downbar, "DownbarBackground", Style::Shade);
    // Anchored from the bottom left to the bottom right corner, so the width follows the parent:
    // the 0 in sizeDelta adds nothing to it, and 150 is the height. The strip of buttons below is
    // laid out the same way, but inside the safe area.
    Box(bar).SetAnchors({0, 0}, {1, 0});
    Box(bar).pivot = {0.5f, 0};
    Box(bar).anchoredPosition = {0, 0};
    Box(bar).sizeDelta = {0, 150};
    GameObject& barArea = Kit::SafeArea(downbar, "DownbarArea");
    GameObject& strip = CreateBox(barArea, "DownbarButtons").GetGameObject();
    Box(strip).SetAnchors({0, 0}, {1, 0});
    Box(strip).pivot = {0.5f, 0};
    Box(strip).anchoredPosition = {0, 0};
    Box(strip).sizeDelta = {0, 150};
    Button& upgradeMenu = TuningBarButton(strip, "UpgradeMenuButton", "UPGRADE", 0);
    Button& customizeMenu = TuningBarButton(strip, "CustomizeButton", "CUSTOMISE", 320);
    screens.tuningBar = &strip;
    BuildCarTiles(barArea, roster);

    // Over the bar, so that nothing of it covers the play button.
    GameObject& mainArea = Kit::SafeArea(main);
    // A child of main, so everything placed in it disappears together with the main screen when a
    // window opens.
    screens.mainArea = &mainArea;
    BuildCarChoice(mainArea, roster);
    // In the top row after the wallet's two pills.
    SettingsButton(mainArea, BuildSettingsWindow(scene, false), nullptr, {0, 1}, {700, -20}, {260, 100});

    Button& play = Kit::Action(mainArea, "PlayButton", "PLAY", Role::Hero, {1, 0}, {0, 20}, {400, 130});
    if (Label* word = play.GetGameObject().GetComponentInChildren<Label>(true)) word->fontSize = word->maxFontSize = 56.0f;
    play.GetGameObject().AddComponent<NavigationMark>().first = true;
    auto& buyCar = play.GetGameObject().AddComponent<Menu::BuyCarButton>();
    buyCar._carSelection = &roster;
    // The play button carries both behaviours, buying and playing, on one object. Buying starts
    // disabled, so that it does not act beside PlayButton from the outset.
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
    // For a locked car the press only asks for confirmation, passing the price and whether it is a
    // VIP car. The answer comes back through the callback, possibly after the button has gone, so
    // the Ref is tested a second time there.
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
    // These events are static and outlive this function, so the connections are stored in a
    // component on the play button and not in a local.
    words.connections.Add(Menu::MenuUIEvents::ChoseLockedCar.Connect([word](const CarEntity&) { word("UNLOCK"); }));
    words.connections.Add(Menu::MenuUIEvents::ChoseUnlockedCar.Connect([word](const CarEntity&) { word("PLAY"); }));

    // Upgrade window: one row per quality.
    Button* upgradeBack = nullptr;
    Button* customizeBack = nullptr;
    GameObject& upgrade = TuningWindow(area, "UpgradeWindow", "UPGRADE", "UpgradeBackButton", upgradeBack);
    // Rows are 190 high and 210 apart, which leaves 20 between them. The last one ends at -750,
    // inside the window's height of 820.
    UpgradeRow(upgrade, roster, UpgradeQuality::Engine, "ENGINE", -140);
    UpgradeRow(upgrade, roster, UpgradeQuality::Speed, "TOP SPEED", -350);
    UpgradeRow(upgrade, roster, UpgradeQuality::Brake, "BRAKES", -560);

    // Customisation menu: its windows (paint, neon, glass, wheels) hang below the title.
    GameObject& customize = TuningWindow(area, "CustomizeWindow", "CUSTOMISE", "CustomizeBackButton", customizeBack);
    BuildCustomiseWindows(area, customize, roster);

    MainScreen s{&main, &upgrade, &customize};
    // The event goes out before the screens change places, so its listeners run while the main
    // screen is still up. The customise button keeps the same order.
    upgradeMenu.onClick.AddCall([s] {
        Menu::TuningButton::SendUpgradeButtonClicked();
        Show(s, s.upgrade.Get());
    });
    customizeMenu.onClick.AddCall([s] {
        Menu::TuningButton::SendCustomisationButtonClicked();
        Show(s, s.customize.Get());
    });
    // TuningWindow has filled both pointers by now, so they need no test. Both buttons share one
    // reaction: report the cancel, then return to the main screen.
    for (Button* back : {upgradeBack, customizeBack}) {
        back->onClick.AddCall([s] {
            Menu::HeaderButton::SendTuningButtonCancelled();
            Show(s, nullptr);
        });
    }
}

} // namespace Vordane
