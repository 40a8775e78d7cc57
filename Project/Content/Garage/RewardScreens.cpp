/*
 * Builds the garage's reward interface in code: it creates the objects, fills in component fields
 * and attaches the behaviour as calls on buttons and reward components. In the daily track, the
 * count-down raises RewardReady, a claim restarts the wait, and the window passes from the car to
 * the streak. The offer and the free dollars both go through a RewardedConstraint, so the button
 * only starts the watch and the payout waits for its result. Handlers reach most objects through
 * Ref handles and test them on use, because a handler can run after its target is gone.
 */
#include "Content/Garage/RewardScreens.h"

#include <string>

#include "Content/Style/Layout.h"
#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Rewards/DailyReward.h"
#include "Scripts/Rewards/FreeReward.h"
#include "Scripts/Rewards/RatePopUp.h"
#include "Scripts/Rewards/RewardCountdown.h"
#include "Scripts/Rewards/RewardedOffers.h"
#include "Scripts/Services.h"
#include "Scripts/UI/ConnectionHolder.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Format.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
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
using namespace Menu::DailyReward;
using Kit::Box;
using Style::Role;


// A handle whose object is gone is ignored, so handlers can call this and Show without a test of
// their own.
void Hide(const Ref<GameObject>& go) {
    if (GameObject* g = go.Get()) g->SetActive(false);
}
void Show(const Ref<GameObject>& go) {
    if (GameObject* g = go.Get()) g->SetActive(true);
}

// The roster's last car is the special one that offers and rewards hand out.
std::string SpecialCarName() { return CarRoster().empty() ? std::string("special car") : CarRoster().back().name; }

// The sort orders in use are 30 for the reward track, 31 and 32 for the free-dollars dialogue and
// its finished pop-up, and 34 for the rate prompt, so no two of these dialogs share one.
Kit::Dialog RewardDialog(Scene& scene, const char* name, const char* title, Vector2 panel,
                         std::vector<Kit::DialogAction> actions, bool hidden, int sortOrder = 30) {
    Kit::DialogSpec spec;
    spec.name = name;
    spec.title = title;
    spec.panel = panel;
    spec.actions = std::move(actions);
    spec.actionSize = {340, 110};
    spec.sortOrder = sortOrder;
    spec.hidden = hidden;
    return Kit::BuildDialog(scene, spec);
}

// Returned by value, but the tiles keep a pointer to the result, so the caller must store it
// somewhere that outlives them.
RewardData TileLook() {
    RewardData data;
    const Sprite plate = Sprites::RoundedRect(Style::Radius::Button);
    data.LockedReward = {Sprites::IconSprite(Icon::Lock), Style::Caption};
    data.ActiveReward = {Sprites::IconSprite(Icon::Coin), Style::Gold};
    data.UnlockedReward = {Sprites::IconSprite(Icon::Check), Style::Money};
    data.DefaultBackground = {plate, Style::Raised};
    data.ActiveBackground = {plate, Style::Hero};
    data.LockedBackground = {plate, Style::Tile};
    data.Selection = Sprites::RoundedOutline(Style::Radius::Button, 6);
    data.currencySign = " $";
    return data;
}

// One day of the streak: a plate with its caption, picture and amount. Tiles take no press: the
// take button is the one way to claim, so a day cannot be paid twice.
Reward& Tile(GameObject& row, const RewardData& look, int day, float x) {
    // The object name counts from zero and the caption from one: day 0 is "RewardTile0" and reads
    // "DAY 1".
    Image& background = CreateImage(row, "RewardTile" + std::to_string(day), Style::Tile,
                                    Sprites::RoundedRect(Style::Radius::Button), ImageType::Sliced);
    Box(background).Place({0.5f, 0.5f}, {x, 0}, {170, 230});
    auto& tile = background.GetGameObject().AddComponent<Reward>();
    // Only the address is kept, so `look` must live at least as long as the tile.
    tile._rewardData = &look;
    tile._background = &background;
    // `day` indexes the amounts directly and must stay within the array: 0 gives 500 and 6 gives
    // 5000.
    tile.SetReward(DailyAmounts[day]);
    tile._activeRewardColor = Style::Text;
    tile._defaultColor = Style::Quiet;
    Image& selection = CreateImage(background.GetGameObject(), "Selection", Style::Gold, {}, ImageType::Sliced);
    // Negative insets push the outline 8 units past the plate on each side, so a 170 by 230 tile
    // gets a frame of 186 by 246.
    Box(selection).Stretch(-8, -8, -8, -8);
    selection.raycastTarget = false;
    tile._selection = &selection;
    Label& caption = Kit::Text(background.GetGameObject(), "DayText", "DAY " + std::to_string(day + 1), Style::Type::Small,
                               Style::Caption, true);
    Box(caption).Place({0.5f, 1}, {0, -14}, {150, 36});
    tile._dayText = &caption;
    Image& picture = CreateImage(background.GetGameObject(), "RewardIcon", Style::Gold);
    picture.preserveAspect = true;
    Box(picture).Place({0.5f, 0.5f}, {0, 6}, {80, 80});
    tile._foreground = &picture;
    Label& amount = Kit::Text(background.GetGameObject(), "RewardAmount", "", Style::Type::Caption, Style::Text, true);
    Box(amount).Place({0.5f, 0}, {0, 14}, {150, 44});
    tile._rewardText = &amount;
    return tile;
}

struct Track {
    Ref<GameObject> window;
    Ref<GameObject> readyMark;
    Ref<Rewards> rewards;
    Ref<RewardCountdown> countdown;
};

// The main view's button: what it opens, its count-down and its ready mark.
Button& DailyButton(GameObject& area, Label*& time, GameObject*& mark) {
    // The button's own caption stays empty because two labels of its own fill it, the title at the
    // top and the time at the bottom. `time` and `mark` are handed back through the reference
    // parameters.
    Button& button = Kit::Action(area, "RewardsButton", "", Role::Quiet, {1, 1}, {0, -120}, {300, 110});
    Label& caption = Kit::Text(button.GetGameObject(), "RewardsCaption", "DAILY REWARD", Style::Type::Small, Style::Gold, true);
    Box(caption).Place({0.5f, 1}, {0, -12}, {260, 34});
    time = &Kit::Text(button.GetGameObject(), "RewardsTime", "", Style::Type::Caption, Style::Text, true);
    Box(*time).Place({0.5f, 0}, {0, 14}, {260, 48});
    Image& dot = CreateImage(button.GetGameObject(), "RewardReadyMark", Style::Danger, Sprites::RoundedRect(Style::Radius::Small),
                             ImageType::Sliced);
    // The dot overhangs the button's corner; as it takes no pointer hits, a press on it is left to
    // the button underneath.
    dot.raycastTarget = false;
    Box(dot).Place({1, 1}, {10, 10}, {36, 36});
    // Hidden until the count-down's RewardReady handler in BuildTrack shows it.
    dot.GetGameObject().SetActive(false);
    mark = &dot.GetGameObject();
    return button;
}

// The count-down, the track and the event connections sit on a root inside `area`, not in the
// dialog, so hiding the window does not switch them off.
void BuildTrack(Scene& scene, Menu::CarSelection& roster, GameObject& area) {
    Runtime* runtime = &scene.GetRuntime();
    GameObject& root = CreateBox(area, "RewardTrack").GetGameObject();
    Box(root).Stretch();
    auto& countdown = root.AddComponent<RewardCountdown>();
    countdown._countdownHours = 24;
    countdown._readyText = "READY";

    // Both pointers are filled by DailyButton and must not be used before that call.
    Label* time = nullptr;
    GameObject* mark = nullptr;
    Button& open = DailyButton(root, time, mark);
    // The count-down writes to a list of labels: this one on the button, and a second one inside
    // the window added below.
    countdown._countdownText.push_back(time);

    // No actions are passed, since the claim and take buttons share one position and are swapped
    // by hand, which a fixed row of actions would not give.
    Kit::Dialog dialog = RewardDialog(scene, "RewardTrackPopUp", "DAILY REWARDS", {1560, 740}, {}, true);
    GameObject& panel = *dialog.panel;
    Label& next = Kit::Text(panel, "RewardTrackCountdown", "", Style::Type::Body, Style::Quiet);
    Box(next).Place({0.5f, 1}, {0, -110}, {900, 50});
    countdown._countdownText.push_back(&next);

    // Step 0: the special car.
    GameObject& carView = CreateBox(panel, "CarRewardView").GetGameObject();
    // The streak view below uses the same insets, so one view can replace the other without the
    // window changing shape.
    Box(carView).Stretch(40, 170, 40, 180);
    const std::string carName = SpecialCarName();
    Label& carText = Kit::Text(carView, "CarRewardText", "Your first reward: the " + carName, Style::Type::Value, Style::Text, true);
    Box(carText).Place({0.5f, 0.5f}, {0, 40}, {1200, 80});
    Label& carHint = Kit::Text(carView, "CarRewardHint", "Come back when the count-down ends, then every day for dollars.",
                               Style::Type::Body, Style::Quiet);
    Box(carHint).Place({0.5f, 0.5f}, {0, -50}, {1200, 60});
    // This button is a child of the panel, not of the car view, so hiding that view leaves it in
    // place and the handlers have to hide it themselves.
    Button& claimCar = Kit::Action(panel, "ClaimCarButton", "CLAIM CAR", Role::Hero, {0.5f, 0}, {-200, 40}, {360, 110});

    // Step 1 on: the streak.
    GameObject& goldView = CreateBox(panel, "DailyStreakView").GetGameObject();
    Box(goldView).Stretch(40, 170, 40, 180);
    // Static because the tiles keep its address after this function has returned. It is built on
    // the first call and shared by later ones.
    static const RewardData look = TileLook();
    auto& streak = goldView.AddComponent<DailyReward>();
    // Seven tiles of 170 with gaps of 22 take 7 * 170 + 6 * 22 = 1322 units, within the 1480 left
    // by the view's side insets. An eighth amount would need 1514 and no longer fit.
    for (int day = 0; day < int(std::size(DailyAmounts)); ++day)
        streak._rewards.push_back(&Tile(goldView, look, day, Kit::RowX(day, int(std::size(DailyAmounts)), 170, 22)));
    Button& take = Kit::Action(panel, "TakeRewardButton", "TAKE", Role::Confirm, {0.5f, 0}, {-200, 40}, {360, 110});
    // The streak is given this component rather than the button, and its RewardClaimed event is
    // what the handler further down listens to.
    auto& takeReward = take.GetGameObject().AddComponent<BaseReward>();
    take.GetGameObject().AddComponent<NavigationMark>().first = true;
    streak._takeButton = &takeReward;
    streak._rewardCountdown = &countdown;
    // The streak gets the root of the whole dialog, not just its own view, so it can hide the
    // window itself; the car claim has to show the window again for that reason.
    streak._rewardPanel = dialog.root;
    // The window is built in its step 0 state: car view and claim button visible, streak view and
    // take button hidden.
    goldView.SetActive(false);
    take.GetGameObject().SetActive(false);

    Button& close = Kit::Action(panel, "RewardTrackCloseButton", "CLOSE", Role::Cancel, {0.5f, 0}, {200, 40}, {360, 110});
    close.GetGameObject().AddComponent<NavigationMark>().back = true;

    auto& track = root.AddComponent<Rewards>();
    // Taken from the same array as the tiles, so changing the list of amounts changes the tiles
    // and this count together.
    track._rewardsCount = int(std::size(DailyAmounts));
    track._countdown = &countdown;
    track._goldReward = &streak;
    track._carRewardView = &carView;
    track._goldView = &goldView;

    // The handlers below run long after this function returns, so they capture these handles by
    // value rather than references to its locals.
    Ref<GameObject> window(dialog.root), readyMark(mark), claimRef(&claimCar.GetGameObject()), takeRef(&take.GetGameObject());
    Ref<Menu::CarSelection> cars(&roster);
    Ref<Rewards> trackRef(&track);
    Ref<RewardCountdown> countdownRef(&countdown);
    Ref<Button> claimButton(&claimCar);
    // The special car, or dollars when it is owned already.
    track._carReward.AddCall([cars, runtime] {
        Menu::CarSelection* c = cars.Get();
        if (!c) return;
        // The special car is the last one, hence CarCount() - 1. Ownership is tested when the
        // reward is paid, not when the window is built, since the car may be bought in between.
        if (Menu::CarSelection::IsCarUnlocked(*runtime, c->CarCount() - 1)) {
            if (Menu::Wallet* wallet = Menu::Wallet::Of(*runtime)) wallet->AddDollars(CarRewardOwnedDollars);
        } else {
            c->UnlockSpecialCar();
        }
    });
    claimCar.onClick.AddCall([trackRef, countdownRef, claimButton, takeRef, claimRef, runtime, window = Ref<GameObject>(dialog.root)] {
        Rewards* t = trackRef.Get();
        RewardCountdown* cd = countdownRef.Get();
        // The button's disabled state is not relied on: the claim goes ahead only with the
        // count-down finished and the track still on step 0, so the car's step cannot pay out
        // again later.
        if (!t || !cd || !cd->IsRewardReady() || t->CurrentStep() != 0) return;
        // The car, the next step and the restarted count-down together.
        PrefsStore::Transaction claim(Prefs(*runtime));
        t->IterateReward();
        cd->ResetCountdown();
        t->ActivateNextReward();
        claim.Commit();
        // The buttons are swapped only after the commit, so the window does not show the streak
        // before the claim has been committed.
        Hide(claimRef);
        Show(takeRef);
        Show(window); // the streak that now begins, which its start hid while no day is ready
    });
    open.onClick.AddCall([window] { Show(window); });
    // The take button sits where the car's claim button was, once the streak has begun.
    auto& holder = root.AddComponent<ConnectionHolder>();
    holder.connections.Add(countdown.RewardReady.Connect([readyMark, claimButton, trackRef, window] {
        Show(readyMark);
        // Counterpart of the SetInteractable(false) below: the claim button becomes usable when
        // the count-down reports a reward.
        if (Button* b = claimButton.Get()) b->SetInteractable(true);
        // The car's day pops up by itself as the streak's days do.
        if (Rewards* t = trackRef.Get(); t && t->CurrentStep() == 0) Show(window);
    }));
    // The streak already holds the take button and the count-down, so this handler only clears the
    // mark and moves the track on.
    holder.connections.Add(takeReward.RewardClaimed.Connect([readyMark, trackRef] {
        Hide(readyMark);
        if (Rewards* t = trackRef.Get()) t->ActivateNextReward();
    }));
    claimCar.onClick.AddCall([readyMark] { Hide(readyMark); });
    close.onClick.AddCall([window] { Hide(window); });
    // Disabled from the start, so a press before the first RewardReady does nothing.
    claimCar.SetInteractable(false);
    // Which button the window shows follows the saved step once the track has read it.
    holder.connections.Add(Menu::MenuUIEvents::CarsInitialized.Connect([trackRef, claimRef, takeRef](Menu::CarSelection&) {
        Rewards* t = trackRef.Get();
        // A missing key reads as 0, so a new player keeps the claim button. Any other saved step
        // means the car has been dealt with, and the take button replaces it.
        if (!t || Prefs(t->GetRuntime()).GetInt(CurrentRewardKey, 0) == 0) return;
        Hide(claimRef);
        Show(takeRef);
    }));
}

// A card under the car's name rather than a dialog: an offer never holds up what the player came to
// the garage for, and never queues in front of a purchase or a prompt.
void BuildOffer(Scene& scene, Menu::CarSelection& roster, GameObject& area) {
    Runtime* runtime = &scene.GetRuntime();
    const std::string carName = SpecialCarName();
    Image& card = Kit::Plate(area, "OfferPopUp", Style::Panel, Style::Radius::Panel, {0.5f, 1}, {0, -236}, {640, 124});
    // The card itself takes pointer hits, so a press between its buttons does not fall through to
    // what lies behind it.
    card.raycastTarget = true;
    Label& title = Kit::Text(card.GetGameObject(), "OfferTitle", "SPECIAL OFFER", Style::Type::Small, Style::Gold, true);
    title.horizontalAlign = HorizontalAlign::Left;
    Box(title).Place({0, 1}, {24, -14}, {300, 32});
    // The wording is chosen once, while the card is built; a later change of the ads setting does
    // not rewrite it.
    Label& text = Kit::Text(card.GetGameObject(), "OfferText",
                            Ads::AdsAreOff(*runtime) ? carName + ", a gift" : carName + " for a video",
                            Style::Type::Caption, Style::Text, true);
    text.horizontalAlign = HorizontalAlign::Left;
    // A long car name shrinks towards the smaller size instead of running under the watch button.
    // The text ends at 24 + 300 = 324 and the button begins at 640 - 122 - 190 = 328, so there are
    // only 4 units to spare.
    text.autoSize = true;
    text.minFontSize = Style::Type::Small;
    text.maxFontSize = Style::Type::Caption;
    Box(text).Place({0, 0}, {24, 16}, {300, 60});
    Button& watch = Kit::Action(card.GetGameObject(), "OfferWatchButton", Ads::VideoWord(*runtime, "TAKE IT"), Role::Hero,
                                {1, 0.5f}, {-122, 0}, {190, 100});
    Button& close = Kit::IconAction(card.GetGameObject(), "OfferCloseButton", Icon::Cross, Role::Quiet, {1, 0.5f}, {-12, 0}, 100);
    card.GetGameObject().SetActive(false);

    // The offer and its check live on objects of their own, because the card starts inactive and
    // is hidden again after each answer.
    auto& offer = scene.CreateObject("Offer").AddComponent<Ads::Offer>();
    offer._offerCountdown = 30;
    scene.CreateObject("OfferCheck").AddComponent<Ads::OfferCheck>();
    auto& constraint = watch.GetGameObject().AddComponent<Ads::RewardedConstraint>();
    constraint._hash = "RewardedOfferCar-3f9c2b7e-5d41-4a08-9e6b-1c7d2a4f8e03";
    constraint._rememberResult = false;

    Ref<GameObject> window(&card.GetGameObject());
    Ref<Ads::Offer> offerRef(&offer);
    Ref<Menu::CarSelection> cars(&roster);
    // Ownership is looked up at the moment the offer fires. With the car already owned, the offer
    // is marked as taken and the card stays hidden.
    offer._offerActivated.AddCall([window, offerRef, cars, runtime] {
        Menu::CarSelection* c = cars.Get();
        if (c && Menu::CarSelection::IsCarUnlocked(*runtime, c->CarCount() - 1)) {
            // Owned already (a reward, a purchase): nothing to offer.
            if (Ads::Offer* o = offerRef.Get()) o->OfferTaken();
            return;
        }
        Show(window);
    });
    Ref<Ads::RewardedConstraint> constraintRef(&constraint);
    // A press only starts the watch; the car is unlocked in the _adWatchFinished call below.
    watch.onClick.AddCall([constraintRef] {
        if (Ads::RewardedConstraint* c = constraintRef.Get()) c->WatchAd();
    });
    // Inside the constraint's transaction: the car and the taken flag together.
    constraint._adWatchFinished.AddCall([cars, offerRef, window] {
        if (Menu::CarSelection* c = cars.Get()) c->UnlockOfferCar();
        if (Ads::Offer* o = offerRef.Get()) o->OfferTaken();
        Hide(window);
    });
    // Closing is not the same as taking: this path calls CloseOffer, while OfferTaken is kept for
    // a granted car or one already owned.
    close.onClick.AddCall([window, offerRef] {
        Hide(window);
        if (Ads::Offer* o = offerRef.Get()) o->CloseOffer();
    });
}

// The path is: open button, dialogue, watch button, constraint, then one of the switcher's events,
// which pays the wallet, closes the dialogue and opens the finished pop-up with the amount.
void BuildFreeReward(Scene& scene, GameObject& area) {
    Runtime* runtime = &scene.GetRuntime();
    // The finished pop-up first, so that it hears the amount the dialogue announces.
    Kit::Dialog finished = RewardDialog(scene, "FreeRewardFinishedPopUp", "FREE DOLLARS", {760, 440},
                                        {{"FreeRewardFinishedButton", "GREAT", Role::Confirm, true, true}}, true, 32);
    finished.body->SetText("added to your wallet");
    Box(*finished.body).Place({0.5f, 1}, {0, -220}, {680, 50});
    Label& amount = Kit::Text(*finished.panel, "FreeRewardAmount", "", Style::Type::Big, Style::Money, true);
    Box(amount).Place({0.5f, 1}, {0, -110}, {600, 100});
    // The dialogue's components sit on an object that is always there; their dialogs are queued.
    GameObject& holder = scene.CreateObject("FreeRewardDialogue");
    auto& finishedPopUp = holder.AddComponent<Menu::FreeRewardFinishedPopup>();
    finishedPopUp._dialog = finished.root;
    finishedPopUp._rewardText = &amount;
    Ref<Menu::FreeRewardFinishedPopup> finishedRef(&finishedPopUp);
    // Index 0 follows the order of the action list given to RewardDialog; reordering that list
    // means changing the indexes here and below.
    finished.actions[0]->onClick.AddCall([finishedRef] {
        if (auto* p = finishedRef.Get()) p->DisablePopUp();
    });

    Kit::Dialog dialog = RewardDialog(scene, "FreeRewardPopUp", "FREE DOLLARS", {900, 460},
                                      {{"FreeRewardWatchButton", Ads::VideoWord(*runtime, "TAKE"), Role::Confirm, true, false},
                                       {"FreeRewardCancelButton", "LATER", Role::Cancel, false, true}},
                                      true, 31);
    holder.AddComponent<Menu::FreeRewardPopup>()._dialog = dialog.root;
    // With the pop-ups, so that the position is read when the garage opens, not when the dialogue first does.
    auto& constraint = holder.AddComponent<Ads::RewardedConstraint>();
    constraint._hash = "RewardedFreeDollars-8b2e61d4-0c9a-47f3-b5e8-6a1d93c47f20";
    auto& switcher = holder.AddComponent<Ads::RewardSwitcher>();
    switcher._hash = FreeDollarsSwitcherKey;
    // Despite the field names, what is switched here is text: _rewardedImage is the dialog's body
    // label and _sprites holds one sentence for each amount.
    switcher._rewardedImage = dialog.body;
    // Each pass adds one sentence and one event, so the two lists stay parallel: index 1 holds the
    // text for $1500 and the event that adds 1500. Adding to one list alone would promise one sum
    // and pay another.
    for (int amountOf : FreeVideoAmounts) {
        switcher._sprites.push_back(Ads::AdsAreOff(*runtime) ? Format("${0} for you, on the house.", amountOf)
                                                             : Format("Watch a short video for ${0}.", amountOf));
        // The reference is used only within this pass, as a later emplace_back may move the
        // elements.
        Platform::WiredEvent<>& grant = switcher._rewardedEvents.emplace_back();
        // `amountOf` is captured by value, so each event keeps its own sum after the loop has
        // moved on.
        grant.AddCall([runtime, finishedRef, amountOf] {
            if (Menu::Wallet* wallet = Menu::Wallet::Of(*runtime)) wallet->AddDollars(amountOf);
            Menu::FreeRewardCancelButton().HidePopUp();
            if (auto* p = finishedRef.Get()) {
                // The amount is set before the pop-up is enabled, so it does not open with an
                // empty or earlier sum.
                p->SetTextCost(amountOf);
                p->EnablePopUp();
            }
        });
    }
    Ref<Ads::RewardedConstraint> constraintRef(&constraint);
    dialog.actions[0]->onClick.AddCall([constraintRef] {
        if (Ads::RewardedConstraint* c = constraintRef.Get()) c->WatchAd();
    });
    // LATER only hides the dialogue; it neither starts a watch nor pays anything.
    dialog.actions[1]->onClick.AddCall([] { Menu::FreeRewardCancelButton().HidePopUp(); });

    // The daily button starts at -120 and is 110 high, so it ends at -230; -246 leaves a gap of 16
    // below it.
    Button& open = Kit::Action(area, "FreeRewardButton", "FREE $", Role::Confirm, {1, 1}, {0, -246}, {300, 100});
    open.onClick.AddCall([] { Menu::FreeRewardShowPopupButton().ShowPopUp(); });
}

// Each star passes its number on through its own Star component, and the prompt keeps the stars in
// a list from 1 to 5. RATE opens the rating page and closes the prompt; NOT NOW only closes it.
void BuildRatePrompt(Scene& scene) {
    Kit::Dialog dialog = RewardDialog(scene, "RatePopUp", "ENJOYING THE DRIVE?", {1000, 560},
                                      {{"RateButton", "RATE", Role::Primary, false, false},
                                       {"RateCloseButton", "NOT NOW", Role::Cancel, false, true}},
                                      true, 34);
    dialog.body->SetText("Give the game a rating:");
    Box(*dialog.body).Place({0.5f, 1}, {0, -120}, {900, 50});
    auto& prompt = scene.CreateObject("RatePrompt").AddComponent<Menu::RatePopUp>();
    prompt._ratePanel = dialog.root;
    // Ratings count from 1 but the row position from 0, hence n - 1. Five stars of 120 with gaps
    // of 30 take 720 of the panel's 1000 units.
    for (int n = 1; n <= 5; ++n) {
        Button& button = Kit::IconAction(*dialog.panel, "Star" + std::to_string(n), Icon::Star, Role::Quiet, {0.5f, 0.5f},
                                         {Kit::RowX(n - 1, 5, 120, 30), 0}, 120);
        auto& star = button.GetGameObject().AddComponent<Menu::Star>();
        star._starNumber = n;
        if (n == 1) button.GetGameObject().AddComponent<NavigationMark>().first = true;
        prompt._stars.push_back(&star);
        // The target component sits on the same object as the button, so the two live and die
        // together and no Ref is needed.
        button.onClick.AddCall(&star, &Menu::Star::SendNumber);
    }
    auto& rate = dialog.actions[0]->GetGameObject().AddComponent<Menu::RateButton>();
    Ref<Menu::RatePopUp> promptRef(&prompt);
    // Two calls hang on this button: this one opens the page, and the one added next closes the
    // prompt.
    dialog.actions[0]->onClick.AddCall(&rate, &Menu::RateButton::OpenRatePage);
    // A rating given is an answer: the prompt closes (its count kept, as the close button keeps it).
    dialog.actions[0]->onClick.AddCall([promptRef] {
        if (Menu::RatePopUp* p = promptRef.Get()) p->CloseRatePage();
    });
    dialog.actions[1]->onClick.AddCall(&prompt, &Menu::RatePopUp::CloseRatePage);
}

} // namespace

// The track and the offer need the roster because both can unlock the special car. The rate prompt
// is a dialog only and puts nothing in the main area.
void BuildRewardScreens(Scene& scene, Menu::CarSelection& roster, GameObject& mainArea) {
    BuildTrack(scene, roster, mainArea);
    BuildFreeReward(scene, mainArea);
    BuildOffer(scene, roster, mainArea);
    BuildRatePrompt(scene);
}

} // namespace Vordane
