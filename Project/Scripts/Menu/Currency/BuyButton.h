#pragma once
// Purchase buttons: each asks the wallet for its price (dollars, or coins when vip) and reports the
// answer through its wired events: success after the wallet has debited and announced, failure on a
// shortfall (the scene opens the not-enough-money prompt from it). A rewarded purchase gives the
// item without payment.
//
// A car button unlocks the shown car only for a purchase it asked for itself: the wallet broadcasts
// every success of a currency, and a success raised by any other purchase must not hand out the car.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WiredEvent.h"
#include "platform/core/GameObject.h"

namespace Vordane::Menu {

class CarSelection;

class BuyButton : public Platform::Component {
public:
    Platform::WiredEvent<> _purchaseSuccessful;
    Platform::WiredEvent<> _purchaseFailed;
    bool _vip = false;

    virtual void RewardedBuy() { _purchaseSuccessful.Invoke(); }
    virtual void Buy() {}
    virtual int GetPrice() const = 0;

    void TryBuy();
    void SendConfirmation() { TryBuy(); }
    void ConfirmationResult(bool result) {
        if (result) TryBuy();
    }
    void PurchaseResult(bool result);
    void SetVip(bool vip);
    bool IsVip() const { return _vip; }

    // Listens to both currencies' successes for its whole life and answers only the one it pays in,
    // while enabled: browsing the roster enables and disables the car button often, and that never
    // touches a listener list.
    void OnCreate() override;
    void OnDestroy() override { _success.Clear(); }

protected:
    bool _pending = false; // between asking the wallet and its answer

private:
    void OnSuccess(bool coins);
    Platform::ConnectionSet _success;
};

class BuyCarButton : public BuyButton {
public:
    Platform::Ref<CarSelection> _carSelection;

    int GetPrice() const override;
    void Buy() override;
    void RewardedBuy() override;
    void SendRewardedFreeCar();

    // Follows the shown car's currency: a vip car is paid in coins.
    void OnCreate() override;
    void OnDestroy() override {
        BuyButton::OnDestroy();
        _carShown.Disconnect();
    }

private:
    Platform::Connection _carShown;
};

class BuyCustomization : public BuyButton {
public:
    int _price = 0;
    int GetPrice() const override { return _price; }
};

} // namespace Vordane::Menu
