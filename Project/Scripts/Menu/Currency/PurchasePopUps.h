#pragma once
// The purchase dialogs: the confirmation pop-up (opened by an upgrade step or a car purchase with
// the price, in dollars or coins), its confirm and cancel buttons, the not-enough-money prompt that
// offers the item for a rewarded video, the unable-to-upgrade prompt that offers dollars for one, and
// the price label of the car-choice panel.
#include <string>

#include "Scripts/CarData.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform::Ui {
class Label;
}
namespace Vordane::Ads {
class AdInitializator;
}

namespace Vordane::Menu {

class BuyButton;

class ConfirmPurchasePopUp : public PopUp {
public:
    Platform::Ref<Platform::Ui::Label> _text;
    std::string _textTemplate = "Buy for ${0}?";
    std::string _vipTextTemplate = "Buy for {0} coins?";

    using PopUp::EnablePopUp;
    void EnablePopUp(int price, bool vip, MenuUIEvents::ConfirmationCallback callback);
    // Answers the pending handler once (a confirmation with none pending does nothing).
    void SetConfirmation(bool confirmation);
    bool HasPendingCallback() const { return bool(_callback); }

    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    MenuUIEvents::ConfirmationCallback _callback;
    Platform::ConnectionSet _subscriptions;
};

// Confirm: the pending upgrade pays during the first raise, then the pop-up closes.
struct ConfirmPurchaseButton {
    static void ConfirmPurchase() {
        MenuUIEvents::SendConfirmButtonClicked();
        MenuUIEvents::SendCancelPurchaseButtonClicked();
    }
};
struct ConfrimPurchaseCancelButton : IHidePopUpButton {
    void HidePopUp() override { MenuUIEvents::SendCancelPurchaseButtonClicked(); }
};
struct NotEnoughMoneyCancelButton : IHidePopUpButton {
    void HidePopUp() override { MenuUIEvents::SendCancelMoneyDeficientButtonClicked(); }
};

class NotEnoughMoneyPopup : public PopUp {
public:
    void SetCaller(BuyButton* buyButton);
    // The rewarded video was watched: the caller's item for free, once.
    void ActivateReward();
    bool HasCaller() const { return bool(_caller.Get()); }

    void OnCreate() override { DisablePopUp(); }

private:
    Platform::Ref<BuyButton> _caller;
};

class UnableToUpgradePopup : public PopUp {
public:
    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    Platform::ConnectionSet _subscriptions;
};

// The prompts' watch-an-ad button: a watched video (through the runtime's ad service) pays `_adCost`
// dollars (500 until the free-reward pop-up announces its amount) and closes the prompt.
class NotEnoughMoneyShowAdButton : public Platform::Component {
public:
    int _adCost = 500;

    void ShowAd();
    void GainMoney();

    void OnCreate() override;
    void OnDestroy() override { _adCost_.Disconnect(); }

private:
    Platform::Connection _adCost_;
};

class PriceText : public Platform::Component {
public:
    void UpdatePrice(const CarData& data);
    void Enable();
    void Disable();

    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    Platform::Ref<Platform::Ui::Label> _text;
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Menu
