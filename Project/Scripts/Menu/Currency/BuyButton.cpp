/*
 * Runs a purchase as a question to the wallet, answered through a callback. TryBuy takes the
 * price, sets _pending and asks for the debit inside a preferences transaction; PurchaseResult
 * turns the answer into a wired event. The wallet's success events arrive separately at OnSuccess,
 * which calls Buy when the currency matches.
 */
#include "Scripts/Menu/Currency/BuyButton.h"

#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Services.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/core/Log.h"

namespace Vordane::Menu {

void BuyButton::TryBuy() {
    const int price = GetPrice();
    // Set before the wallet is asked, because the car button's Buy unlocks nothing while this is
    // false.
    _pending = true;
    auto answer = [this](bool result) { PurchaseResult(result); };
    Wallet* wallet = Wallet::Of(GetRuntime());
    if (!wallet) {
        Platform::Log::Error("BuyButton: no wallet; nothing is bought");
        _pending = false;
        return;
    }
    // The debit and what it buys (granted by the answer, at once) in one write.
    Platform::PrefsStore::Transaction purchase(Prefs(GetRuntime()));
    if (_vip)
        wallet->TryRemoveCoins(price, answer);
    else
        wallet->TryRemoveDollars(price, answer);
    purchase.Commit();
    _pending = false;
}

void BuyButton::PurchaseResult(bool result) {
    _pending = false;
    if (result)
        _purchaseSuccessful.Invoke();
    else
        _purchaseFailed.Invoke();
}

void BuyButton::OnCreate() {
    _success.Add(CurrencyEvents::OnDollarsSuccesfull.Connect([this] { OnSuccess(false); }));
    _success.Add(CurrencyEvents::CoinsSuccessfull.Connect([this] { OnSuccess(true); }));
}

void BuyButton::OnSuccess(bool coins) {
    // A dollar success passes false and so matches a button whose _vip is false; a coin success
    // needs _vip true.
    if (coins == _vip && IsActiveAndEnabled()) Buy();
}

void BuyButton::SetVip(bool vip) { _vip = vip; }

void BuyCarButton::OnCreate() {
    BuyButton::OnCreate();
    // Only a locked car sets the currency; showing a bought one leaves it as it was.
    _carShown = MenuUIEvents::ChoseLockedCar.Connect([this](const CarEntity& car) { SetVip(car.Data().Vip); });
}

int BuyCarButton::GetPrice() const {
    const CarSelection* cars = _carSelection.Get();
    return cars ? cars->GetCurrentCarPrice() : 0;
}

void BuyCarButton::Buy() {
    if (!_pending) return; // someone else's purchase
    if (CarSelection* cars = _carSelection.Get()) cars->UnlockCar(cars->GetCarIndex(), true);
}

void BuyCarButton::RewardedBuy() {
    _purchaseSuccessful.Invoke();
    // Unlocks directly rather than through Buy, which would return early because no wallet request
    // has set _pending.
    if (CarSelection* cars = _carSelection.Get()) cars->UnlockCar(cars->GetCarIndex(), true);
}

void BuyCarButton::SendRewardedFreeCar() {
    Analytics::AnalyticsEvents::SendSingleEventButtonClicked(Analytics::SingleEventButtons::RewardedFreeCar);
}

} // namespace Vordane::Menu
