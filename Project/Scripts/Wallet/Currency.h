#pragma once
// The wallet: the player's dollars and coins in the settings store, and the only component that
// changes them. It listens on CurrencyEvents from its start to its destruction and announces both
// balances at start (labels subscribe at creation, so they show the balance from the first frame).
// Every scene that earns or spends money holds one; all of them share the two saved keys.
//
// Balances are never cached: each read goes to the store, each change is written at once. A balance
// that is absent, or saved as another kind than an integer, reads as the starting amount. Credits
// stop at the largest 32-bit balance instead of wrapping into a debt; a negative amount is a caller's
// fault and is refused with a warning (a refused debit answers as a shortfall would, so a window
// waiting for the answer reverts its preview).
#include <string_view>

#include "Gameplay/SaveKeys.h"
#include "Scripts/Wallet/CurrencyEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Vordane::Menu {

class Currency : public Platform::Component {
public:
    static constexpr std::string_view DollarsPref = DollarsKey;
    static constexpr std::string_view CoinsPref = CoinsKey;

    int _startingCapital = 4500; // dollars of a player with no saved balance
    int _startingCoins = 0;      // coins of a player with no saved balance

    int Dollars() const;
    void SetDollars(int value);
    int Coins() const;
    void SetCoins(int value);

    // The hub's listeners; nothing calls them directly.
    void AddDollars(int amount);
    void AddCoins(int amount);
    void RemoveDollars(int amount);
    void RemoveCoins(int amount);
    void TryRemoveDollars(int amount, CurrencyEvents::PurchaseCallback callback);
    void TryRemoveCoins(int amount, CurrencyEvents::PurchaseCallback callback);

    void Start() override;
    void OnDestroy() override;

private:
    Platform::ConnectionSet _subscriptions;
};

// The wallet component under the name the rest of the game's code uses for it.
using Wallet = Currency;

} // namespace Vordane::Menu
