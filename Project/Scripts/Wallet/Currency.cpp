/*
 * Connects the hub's money requests to a wallet that is looked up again on every call, so one
 * installed later takes over from the component's own.
 */
#include "Scripts/Wallet/Currency.h"

namespace Vordane::Menu {

Wallet& Currency::Target() {
    Wallet* wallet = Wallet::Of(GetRuntime());
    if (!wallet) {
        if (!_own) _own = std::make_unique<Wallet>(GetRuntime());
        wallet = _own.get();
    }
    // Written on every access, so a shared wallet holds the starting amounts of whichever
    // component reached it last.
    wallet->startingDollars = _startingCapital;
    wallet->startingCoins = _startingCoins;
    return *wallet;
}

void Currency::Start() {
    _subscriptions.Add(CurrencyEvents::OnDollarsAdded.Connect(this, &Currency::AddDollars));
    _subscriptions.Add(CurrencyEvents::OnDollarsRemoved.Connect(this, &Currency::RemoveDollars));
    _subscriptions.Add(CurrencyEvents::BuyOperation.Connect(this, &Currency::TryRemoveDollars));
    _subscriptions.Add(CurrencyEvents::CoinsBuyOperation.Connect(this, &Currency::TryRemoveCoins));
    _subscriptions.Add(CurrencyEvents::CoinsAdded.Connect(this, &Currency::AddCoins));
    _subscriptions.Add(CurrencyEvents::CoinsRemoved.Connect(this, &Currency::RemoveCoins));
    Target().Announce();
}

void Currency::OnDestroy() { _subscriptions.Clear(); }

} // namespace Vordane::Menu
