/*
 * Builds the garage's dialogs on two canvases: the purchase confirmation, two offers of a rewarded
 * video when money is short, and the offline notice. The purchase dialogs share one layout helper,
 * which hands back the parts so that each dialog can add its own component and click handlers.
 * Lambdas that need a component capture a Ref and look it up when they run, because a click or an
 * ad result comes long after the builder has returned. The buy button and the ad service come from
 * the screens struct, which has to be filled in beforehand.
 */
#include "Content/Garage/GarageScreens.h"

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

// The result is dereferenced unchecked, so the component has to sit on an object with a
// RectTransform, as the UI elements created here do.
RectTransform& Box(Component& c) { return *RectTransform::Of(c.GetGameObject()); }

// The parts of a dialog its caller still has to wire. The root takes the pop-up component, the
// text starts blank and the buttons have no click handlers yet. The pointers are borrowed, not
// owned.
struct Dialog {
    GameObject* root;
    Label* text;
    Button* yes;
    Button* no;
};

// A dimmed full-screen layer with a centred panel: a title, a line of text and two buttons (the
// second is the way back that Escape and pad B take).
Dialog BuildDialog(GameObject& canvas, const char* name, const char* title, const char* yesName, const char* yesText,
                   const char* noName, const char* noText) {
    Image& dim = CreateImage(canvas, name, Color(0.02f, 0.03f, 0.06f, 0.6f));
    // The layer takes the taps that miss the panel, so they do not reach the garage screens behind
    // it.
    dim.raycastTarget = true;
    Image& panel = CreatePanel(dim.GetGameObject(), std::string(name) + "Panel");
    panel.color = Color(0.08f, 0.1f, 0.17f, 0.97f);
    Box(panel).Place({0.5f, 0.5f}, {0, 0}, {820, 440});
    Label& heading = CreateLabel(panel.GetGameObject(), std::string(name) + "Title", title, 54.0f);
    heading.font = FontFace::Bold;
    Box(heading).Place({0.5f, 1}, {0, -36}, {740, 80});
    Label& text = CreateLabel(panel.GetGameObject(), std::string(name) + "Text", "", 38.0f, Color(0.78f, 0.84f, 0.94f));
    Box(text).Place({0.5f, 1}, {0, -130}, {740, 120});
    UiStyle go;
    go.accent = Color(0.2f, 0.68f, 0.36f);
    Button& yes = CreateButton(panel.GetGameObject(), yesName, yesText, go);
    // The offsets of the two buttons are 380 apart and each is 340 wide, which leaves a gap of 40
    // between them.
    Box(yes).Place({0.5f, 0}, {-190, 40}, {340, 110});
    yes.GetGameObject().AddComponent<NavigationMark>().first = true;
    UiStyle quiet;
    quiet.accent = Color(0.3f, 0.34f, 0.44f);
    Button& no = CreateButton(panel.GetGameObject(), noName, noText, quiet);
    Box(no).Place({0.5f, 0}, {190, 40}, {340, 110});
    no.GetGameObject().AddComponent<NavigationMark>().back = true;
    return {&dim.GetGameObject(), &text, &yes, &no};
}

} // namespace

// Needs screens.buyCar and screens.ads as they stand at the time of the call: both are copied into
// Refs here, so a later change to the struct is not seen. The canvas number 40 lies between the 20
// of the race windows and the 50 of the connection notice.
void BuildPurchasePopUps(Scene& scene, GarageScreens& screens) {
    GameObject& canvas = CreateCanvas(scene, "PurchaseCanvas", 40);

    // Confirmation: an upgrade step (no answer handler) or a car (answered yes or no).
    Dialog confirm = BuildDialog(canvas, "ConfirmPurchasePopUp", "Confirm purchase", "ConfirmPurchaseButton", "BUY",
                                 "CancelPurchaseButton", "CANCEL");
    auto& confirmPopUp = confirm.root->AddComponent<Menu::ConfirmPurchasePopUp>();
    confirmPopUp._text = confirm.text;
    confirmPopUp._textTemplate = "Buy it for ${0}?";
    confirmPopUp._vipTextTemplate = "Buy it for {0} coins?";
    Ref<Menu::ConfirmPurchasePopUp> confirmRef(&confirmPopUp);
    // BUY sends two signals in this order: the answer goes to the pop-up, then the purchase itself
    // is confirmed. The second is sent even if the pop-up no longer exists.
    confirm.yes->onClick.AddCall([confirmRef] {
        if (auto* p = confirmRef.Get()) p->SetConfirmation(true);
        Menu::ConfirmPurchaseButton::ConfirmPurchase();
    });
    // CANCEL follows the same pattern: the answer no first, then the request to hide. HidePopUp is
    // called on a temporary, so no cancel component has to exist in the scene.
    confirm.no->onClick.AddCall([confirmRef] {
        if (auto* p = confirmRef.Get()) p->SetConfirmation(false);
        Menu::ConfrimPurchaseCancelButton().HidePopUp();
    });

    // Not enough money for a car: the car for a rewarded video instead.
    Dialog short_ = BuildDialog(canvas, "NotEnoughMoneyPopup", "Not enough money", "WatchAdForCarButton", "WATCH AD",
                                "NotEnoughMoneyCancelButton", "LATER");
    // The variable is called short_ because short is a C++ keyword.
    auto& shortPopUp = short_.root->AddComponent<Menu::NotEnoughMoneyPopup>();
    Ref<Menu::NotEnoughMoneyPopup> shortRef(&shortPopUp);
    Ref<Ads::AdInitializator> ads(screens.ads);
    Ref<Label> shortText(short_.text);
    // With no buy button there is no failed purchase to listen for, so the hook is left out and
    // the dialog is still built.
    if (Menu::BuyCarButton* buy = screens.buyCar) {
        Ref<Menu::BuyCarButton> buyRef(buy);
        buy->_purchaseFailed.AddCall([shortRef, buyRef, shortText] {
            Menu::NotEnoughMoneyPopup* popup = shortRef.Get();
            Menu::BuyCarButton* b = buyRef.Get();
            if (!popup || !b) return;
            // The wording follows the currency of the refused car and is set before the pop-up is
            // enabled, so the dialog opens with the right text.
            if (Label* t = shortText.Get())
                t->SetText(b->IsVip() ? "This car is sold for coins. Watch a video to take it for free?"
                                      : "You need more dollars. Watch a video to take this car for free?");
            popup->EnablePopUp();
            popup->SetCaller(b);
        });
    }
    // The Ref to the buy button is made afresh because the one above exists only inside its if
    // block. It may be empty, and the handler below checks for that.
    short_.yes->onClick.AddCall([shortRef, ads, buyRef = Ref<Menu::BuyCarButton>(screens.buyCar)] {
        Ads::AdInitializator* service = ads.Get();
        if (!service) return;
        // The result comes back through a callback, so the pop-up and the button are looked up
        // again at that point and not before the video starts.
        service->ShowRewarded([shortRef, buyRef](bool watched) {
            Menu::NotEnoughMoneyPopup* popup = shortRef.Get();
            // If the video was not watched to the end that earns the reward, nothing is given and
            // the dialog stays open, so the player can try again or choose LATER.
            if (!popup || !watched) return;
            if (Menu::BuyCarButton* b = buyRef.Get()) b->SendRewardedFreeCar();
            popup->ActivateReward();
            popup->DisablePopUp();
        });
    });
    // LATER closes this pop-up directly and then sends the general hide request, which goes out
    // even when the pop-up is gone.
    short_.no->onClick.AddCall([shortRef] {
        if (auto* p = shortRef.Get()) p->DisablePopUp();
        Menu::NotEnoughMoneyCancelButton().HidePopUp();
    });

    // Not enough dollars for an upgrade step: dollars for a rewarded video.
    Dialog upgrade = BuildDialog(canvas, "UnableToUpgradePopup", "Not enough dollars", "UnableToUpgradeAdButton",
                                 "WATCH AD", "UnableToUpgradeCancelButton", "LATER");
    // This text does not depend on the car, so it is set once here instead of at each opening.
    upgrade.text->SetText("Watch a video for free dollars?");
    upgrade.root->AddComponent<Menu::UnableToUpgradePopup>();
    auto& adButton = upgrade.yes->GetGameObject().AddComponent<Menu::NotEnoughMoneyShowAdButton>();
    adButton._ads = screens.ads;
    // The component that shows the ad sits on the button's own object, so the two exist for the
    // same time.
    upgrade.yes->onClick.AddCall(&adButton, &Menu::NotEnoughMoneyShowAdButton::ShowAd);
    upgrade.no->onClick.AddCall([] { Menu::NotEnoughMoneyCancelButton().HidePopUp(); });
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
    // The check lives on an object of its own outside the canvas, so hiding the pop-up does not
    // switch it off.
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
    // The cast makes the target's type match the class that the member function pointer belongs
    // to; the pointer to the derived pop-up would give AddCall two different types.
    close.onClick.AddCall(static_cast<PopUp*>(&popup), &PopUp::DisablePopUp);
    // Escape and pad B therefore do the same as PLAY OFFLINE.
    close.GetGameObject().AddComponent<NavigationMark>().back = true;
}

} // namespace Vordane
