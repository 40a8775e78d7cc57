/*
 * Builds the garage's three purchase dialogs and its offline dialog, and joins their buttons to
 * the pop-up components that show, answer and hide them. The buy button and the main area come
 * from GarageScreens, so they have to be filled in before these functions run; where one is null,
 * its wiring or badge is left out. A failed car purchase opens the offer of a rewarded video, and
 * the car is given only when the video's callback reports that it was watched.
 */
#include "Content/Garage/GarageScreens.h"

#include "Content/Style/Layout.h"
#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/GameInitializer/RetryConnectionPopup.h"
#include "Scripts/Menu/Currency/BuyButton.h"
#include "Scripts/Menu/Currency/PurchasePopUps.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

// A purchase dialog: a title, a line of text and two buttons (the second is the way back that Escape
// and pad B take). Its pop-up hides it once it has subscribed.
Kit::Dialog PurchaseDialog(Scene& scene, const char* name, const char* title, const char* yesName, const char* yesText,
                           const char* noName, const char* noText) {
    // The dialogs share one size, button style and sort order, so they differ only in names and
    // texts.
    Kit::DialogSpec spec;
    spec.name = name;
    spec.title = title;
    spec.panel = {820, 440};
    spec.actions = {{yesName, yesText, Style::Role::Confirm, true, false}, {noName, noText, Style::Role::Cancel, false, true}};
    spec.actionSize = {340, 110};
    spec.titleColor = Style::Text;
    // Below the 50 of the connection dialog, so that one lies on top if both are open.
    spec.sortOrder = 40;
    // The dialog starts out visible because its component must come alive to subscribe; built
    // hidden, it would miss the event that is meant to open it.
    spec.hidden = false;
    return Kit::BuildDialog(scene, spec);
}

} // namespace

// The dialogs are built once with the garage and then shown and hidden, so their handlers stay
// joined for as long as the scene lasts.
void BuildPurchasePopUps(Scene& scene, GarageScreens& screens) {
    // Confirmation: an upgrade step (no answer handler) or a car (answered yes or no).
    Kit::Dialog confirm = PurchaseDialog(scene, "ConfirmPurchasePopUp", "Confirm purchase", "ConfirmPurchaseButton", "BUY",
                                         "CancelPurchaseButton", "CANCEL");
    auto& confirmPopUp = confirm.root->AddComponent<Menu::ConfirmPurchasePopUp>();
    confirmPopUp._text = confirm.body;
    // Two wordings for the two currencies: the first is for dollars and the second for coins, with
    // the price put in place of {0}.
    confirmPopUp._textTemplate = "Buy it for ${0}?";
    confirmPopUp._vipTextTemplate = "Buy it for {0} coins?";
    Ref<Menu::ConfirmPurchasePopUp> confirmRef(&confirmPopUp);
    // The same button serves upgrades and cars, so it does both jobs: it records the answer in the
    // pop-up first and then sends the general confirmation.
    confirm.actions[0]->onClick.AddCall([confirmRef] {
        if (auto* p = confirmRef.Get()) p->SetConfirmation(true);
        Menu::ConfirmPurchaseButton::ConfirmPurchase();
    });
    confirm.actions[1]->onClick.AddCall([confirmRef] {
        if (auto* p = confirmRef.Get()) p->SetConfirmation(false);
        // A temporary object is enough here, since the call uses nothing from a button in the
        // scene.
        Menu::ConfrimPurchaseCancelButton().HidePopUp();
    });

    // Not enough money for a car: the car for a rewarded video instead.
    const bool adsOff = Ads::AdsAreOff(scene.GetRuntime());
    // The trailing underscore is needed because short is a C++ keyword.
    Kit::Dialog short_ = PurchaseDialog(scene, "NotEnoughMoneyPopup", "Not enough money", "WatchAdForCarButton",
                                        Ads::VideoWord(scene.GetRuntime(), "TAKE IT"), "NotEnoughMoneyCancelButton", "LATER");
    auto& shortPopUp = short_.root->AddComponent<Menu::NotEnoughMoneyPopup>();
    Ref<Menu::NotEnoughMoneyPopup> shortRef(&shortPopUp);
    Ref<Label> shortText(short_.body);
    // Without a buy button the dialog is still built, but nothing here opens it.
    if (Menu::BuyCarButton* buy = screens.buyCar) {
        Ref<Menu::BuyCarButton> buyRef(buy);
        // The text is written at each failure because the car on offer may be sold for coins one
        // time and for dollars the next.
        buy->_purchaseFailed.AddCall([shortRef, buyRef, shortText, adsOff] {
            Menu::NotEnoughMoneyPopup* popup = shortRef.Get();
            Menu::BuyCarButton* b = buyRef.Get();
            if (!popup || !b) return;
            if (Label* t = shortText.Get()) {
                const char* offer = adsOff ? " Take it for free?" : " Watch a video to take it for free?";
                t->SetText(std::string(b->IsVip() ? "This car is sold for coins." : "You need more dollars.") + offer);
            }
            popup->EnablePopUp();
            // Tells the pop-up which buy button the offer belongs to.
            popup->SetCaller(b);
        });
    }
    // Kept as a plain pointer in the click handler, so the runtime must outlive this scene's
    // buttons.
    Runtime* runtime = &scene.GetRuntime();
    short_.actions[0]->onClick.AddCall([shortRef, runtime, buyRef = Ref<Menu::BuyCarButton>(screens.buyCar)] {
        Ads::AdInitializator* service = Ads::AdInitializator::Of(*runtime);
        // With no ad service the press does nothing and the dialog stays open, so LATER still
        // works.
        if (!service) return;
        // The answer can arrive after the garage has been left, so both objects are looked up
        // again here. A video that was not watched to the end gives nothing and leaves the offer
        // open.
        service->ShowRewarded([shortRef, buyRef](bool watched) {
            Menu::NotEnoughMoneyPopup* popup = shortRef.Get();
            if (!popup || !watched) return;
            if (Menu::BuyCarButton* b = buyRef.Get()) b->SendRewardedFreeCar();
            popup->ActivateReward();
            popup->DisablePopUp();
        });
    });
    short_.actions[1]->onClick.AddCall([shortRef] {
        if (auto* p = shortRef.Get()) p->DisablePopUp();
        Menu::NotEnoughMoneyCancelButton().HidePopUp();
    });

    // Not enough dollars for an upgrade step: dollars for a rewarded video.
    Kit::Dialog upgrade = PurchaseDialog(scene, "UnableToUpgradePopup", "Not enough dollars", "UnableToUpgradeAdButton",
                                         Ads::VideoWord(scene.GetRuntime(), "TAKE $"), "UnableToUpgradeCancelButton", "LATER");
    // Set once, unlike the car dialog's text, because nothing in it depends on what was being
    // bought.
    upgrade.body->SetText(adsOff ? "Take some free dollars?" : "Watch a video for free dollars?");
    upgrade.root->AddComponent<Menu::UnableToUpgradePopup>();
    // The component that shows the ad sits on the button itself, and the click calls it directly.
    auto& adButton = upgrade.actions[0]->GetGameObject().AddComponent<Menu::NotEnoughMoneyShowAdButton>();
    upgrade.actions[0]->onClick.AddCall(&adButton, &Menu::NotEnoughMoneyShowAdButton::ShowAd);
    upgrade.actions[1]->onClick.AddCall([] { Menu::NotEnoughMoneyCancelButton().HidePopUp(); });
}

// The check runs each time the garage opens; offline, a pop-up offers another try until the player
// chooses to play offline, and from then on a badge in the corner does. Play never waits for it: the
// city needs no network.
void BuildConnectionCheck(Scene& scene, GarageScreens& screens) {
    // The check has its own object, so hiding the dialog does not switch it off, and the badge can
    // start another try while the dialog is closed.
    auto& check = scene.CreateObject("ConnectionCheck").AddComponent<InternetConnection>();
    Kit::DialogSpec spec;
    spec.name = "RetryConnectionPopup";
    spec.title = "No connection";
    spec.panel = {760, 400};
    spec.body = "The game could not reach the internet. You can keep playing offline.";
    spec.actions = {{"RetryButton", "RETRY", Style::Role::Primary, true, false},
                    {"RetryCloseButton", "PLAY OFFLINE", Style::Role::Cancel, false, true}};
    spec.titleColor = Style::Text;
    spec.sortOrder = 50;
    spec.hidden = false;
    Kit::Dialog dialog = Kit::BuildDialog(scene, spec);
    auto& popup = dialog.root->AddComponent<RetryConnectionPopup>();
    popup.runner = &check;
    Button& retry = *dialog.actions[0];
    Button& close = *dialog.actions[1];
    retry.onClick.AddCall(&popup, &RetryConnectionPopup::Retry);
    close.onClick.AddCall(&popup, &RetryConnectionPopup::PlayOffline);
    // Collects the labels of every retry control in one list, so the pop-up can change the
    // dialog's button and the badge together.
    popup.retryTexts.emplace_back(retry.GetGameObject().GetComponentInChildren<Label>(true));

    // With no main area there is no badge, and the dialog's RETRY is then the only retry control.
    if (GameObject* area = screens.mainArea) {
        Button& badge = Kit::Action(*area, "OfflineBadge", "OFFLINE: RETRY", Style::Role::Quiet, {1, 1}, {0, -12}, {320, 76});
        badge.onClick.AddCall(&popup, &RetryConnectionPopup::Retry);
        badge.GetGameObject().SetActive(false);
        popup.offlineBadge = &badge.GetGameObject();
        // The badge has just been made inactive, so the search needs true to include inactive
        // objects; otherwise its label would not be found.
        popup.retryTexts.emplace_back(badge.GetGameObject().GetComponentInChildren<Label>(true));
    }
}

} // namespace Vordane
