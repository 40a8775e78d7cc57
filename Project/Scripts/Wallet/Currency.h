#pragma once
// The scene's wallet on the money hub: from its start to its destruction it answers the hub's credit,
// debit and purchase requests through the runtime's wallet (Wallet.h), and it announces both balances
// at start (labels subscribe at creation, so they show the balance from the first frame). Without an
// installed wallet it keeps one of its own over the same store.
#include <memory>

#include "Scripts/Wallet/CurrencyEvents.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Vordane::Menu {

class Currency : public Platform::Component {
public:
    static constexpr std::string_view DollarsPref = Wallet::DollarsPref;
    static constexpr std::string_view CoinsPref = Wallet::CoinsPref;

    int _startingCapital = 4500; // dollars of a player with no saved balance
    int _startingCoins = 0;      // coins of a player with no saved balance

    int Dollars() { return Target().Dollars(); }
    void SetDollars(int value) { Target().SetDollars(value); }
    int Coins() { return Target().Coins(); }
    void SetCoins(int value) { Target().SetCoins(value); }

    // The hub's listeners; nothing calls them directly.
    void AddDollars(int amount) { Target().AddDollars(amount); }
    void AddCoins(int amount) { Target().AddCoins(amount); }
    void RemoveDollars(int amount) { Target().RemoveDollars(amount); }
    void RemoveCoins(int amount) { Target().RemoveCoins(amount); }
    void TryRemoveDollars(int amount, CurrencyEvents::PurchaseCallback callback) { Target().TryRemoveDollars(amount, callback); }
    void TryRemoveCoins(int amount, CurrencyEvents::PurchaseCallback callback) { Target().TryRemoveCoins(amount, callback); }

    void Start() override;
    void OnDestroy() override;

private:
    // The runtime's wallet (or this one's own), with this scene's starting amounts.
    Wallet& Target();

    std::unique_ptr<Wallet> _own;
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Menu
