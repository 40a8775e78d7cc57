/*
 * Opens, answers and closes the purchase dialogs in response to menu and currency events. The
 * confirmation pop-up keeps the requester's callback until SetConfirmation consumes it or another
 * request replaces it, and the not-enough-money prompt holds its calling button in the same
 * one-shot way. The ad button pays the wallet after a watched video and then raises the
 * money-deficient cancel event, on which UnableToUpgradePopup closes. The price label shows and
 * hides with its parent object as car choosing starts and ends.
 */
#include "Scripts/Menu/Currency/PurchasePopUps.h"

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Menu/Currency/BuyButton.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Log.h"
#include "platform/core/Format.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu {

using namespace Platform;

void ConfirmPurchasePopUp::OnCreate() {
    _subscriptions.Add(MenuUIEvents::OnPurchaseConfirmation.Connect(
        [this](int price, bool vip, MenuUIEvents::ConfirmationCallback callback) { EnablePopUp(price, vip, std::move(callback)); }));
    _subscriptions.Add(MenuUIEvents::OnCancelPurchaseButtonClicked.Connect([this] { DisablePopUp(); }));
    DisablePopUp();
}

void ConfirmPurchasePopUp::EnablePopUp(int price, bool vip, MenuUIEvents::ConfirmationCallback callback) {
    PopUp::EnablePopUp();
    // With the default templates, a vip price of 50 reads "Buy for 50 coins?" and the same price
    // without vip reads "Buy for $50?".
    if (Ui::Label* text = _text.Get()) text->SetText(Format(vip ? _vipTextTemplate : _textTemplate, FormatNumber(price, "N0")));
    _callback = std::move(callback); // a later request replaces an unanswered one
}

void ConfirmPurchasePopUp::SetConfirmation(bool confirmation) {
    // Taken out and cleared before the call, so a callback that requests another confirmation
    // keeps its new handler, and a second answer finds nothing to run.
    MenuUIEvents::ConfirmationCallback callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(confirmation);
}

void NotEnoughMoneyPopup::SetCaller(BuyButton* buyButton) { _caller = buyButton; }

void NotEnoughMoneyPopup::ActivateReward() {
    BuyButton* caller = _caller.Get();
    // Cleared before RewardedBuy runs, so a repeated reward cannot hand out the item twice.
    _caller = nullptr;
    if (caller) caller->RewardedBuy();
}

void UnableToUpgradePopup::OnCreate() {
    _subscriptions.Add(CurrencyEvents::UnableToUpgrade.Connect([this] { EnablePopUp(); }));
    _subscriptions.Add(MenuUIEvents::OnCancelMoneyDeficientButtonClicked.Connect([this] { DisablePopUp(); }));
    DisablePopUp();
}

void NotEnoughMoneyShowAdButton::OnCreate() {
    _adCost_ = MenuUIEvents::OnAdCostSend.Connect([this](int cost) { _adCost = cost; });
}

void NotEnoughMoneyShowAdButton::ShowAd() {
    Ads::AdInitializator* ads = Ads::AdInitializator::Of(GetRuntime());
    if (!ads) return;
    // The video ends some time later, so the handler holds a Ref and checks it, not a bare this
    // pointer that could dangle.
    Ref<NotEnoughMoneyShowAdButton> self(this);
    ads->ShowRewarded([self](bool watched) {
        if (NotEnoughMoneyShowAdButton* button = self.Get(); button && watched) button->GainMoney();
    });
}

void NotEnoughMoneyShowAdButton::GainMoney() {
    if (Wallet* wallet = Wallet::Of(GetRuntime()))
        wallet->AddDollars(_adCost);
    else
        Platform::Log::Error("NotEnoughMoneyShowAdButton: no wallet; " + std::to_string(_adCost) + " dollars are not paid");
    // Raised with or without a wallet, so the prompt closes even when the payment could only be
    // logged.
    MenuUIEvents::SendCancelMoneyDeficientButtonClicked();
}

void PriceText::OnCreate() {
    _text = GetComponent<Ui::Label>();
    _subscriptions.Add(MenuUIEvents::OnSwitchingCar.Connect(this, &PriceText::UpdatePrice));
    _subscriptions.Add(MenuUIEvents::OnChoosingCar.Connect(this, &PriceText::Enable));
    _subscriptions.Add(MenuUIEvents::OnEndChoosingCar.Connect(this, &PriceText::Disable));
    _subscriptions.Add(MenuUIEvents::OnChoosingSpecialCar.Connect(this, &PriceText::Disable));
    _subscriptions.Add(CurrencyEvents::OnDollarsSuccesfull.Connect(this, &PriceText::Disable));
    Disable();
}

void PriceText::UpdatePrice(const CarData& data) {
    if (Ui::Label* text = _text.Get()) text->SetText(ToText(data.Cost));
}

void PriceText::Enable() {
    if (Transform* parent = GetTransform().Parent()) parent->GetGameObject().SetActive(true);
}

void PriceText::Disable() {
    if (Transform* parent = GetTransform().Parent()) parent->GetGameObject().SetActive(false);
}

} // namespace Vordane::Menu
