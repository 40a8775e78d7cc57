#pragma once
// The wallet: the player's dollars and coins in the settings store, and the only code that changes
// them. A service of the runtime (Wallet::Of), installed by the game's assembly, so a credit never
// depends on who listens at that moment. It announces on CurrencyEvents, the hub that stays for
// notices: new balances, and the success or shortfall of a debit.
//
// Balances are never cached: each read goes to the store, each change is written at once. A balance
// that is absent, or saved as another kind than an integer, reads as the starting amount; a negative
// one (a damaged save) is shown and spent as 0, with one warning, and kept until the next change. Credits
// stop at the largest 32-bit balance instead of wrapping into a debt; a negative amount is a caller's
// fault and is refused with a warning (a refused debit answers as a shortfall would, so a window
// waiting for the answer reverts its preview).
#include <memory>
#include <string_view>

#include "Saves/SaveKeys.h"
#include "platform/core/Event.h"
#include "Scripts/Wallet/CurrencyEvents.h"

namespace Platform {
class Runtime;
}

namespace Vordane::Menu {

class Wallet {
public:
    static constexpr std::string_view DollarsPref = DollarsKey;
    static constexpr std::string_view CoinsPref = CoinsKey;

    // Registers the runtime's wallet; destroying it removes it. The runtime must outlive it.
    static std::unique_ptr<Wallet> Install(Platform::Runtime& runtime);
    // Null when none is installed.
    static Wallet* Of(const Platform::Runtime& runtime);

    // A wallet over the runtime's store that is not registered (a scene's own when none is).
    explicit Wallet(Platform::Runtime& runtime) : runtime_(&runtime) {}
    ~Wallet();
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    int startingDollars = 4500; // of a player with no saved balance
    int startingCoins = 0;

    int Dollars() const;
    void SetDollars(int value);
    int Coins() const;
    void SetCoins(int value);

    void AddDollars(int amount);
    void AddCoins(int amount);
    // Debits that answer on the hub only (success or shortfall).
    void RemoveDollars(int amount);
    void RemoveCoins(int amount);
    // Debits that also answer the caller: true once the price is debited and announced.
    void TryRemoveDollars(int amount, const CurrencyEvents::PurchaseCallback& callback);
    void TryRemoveCoins(int amount, const CurrencyEvents::PurchaseCallback& callback);
    // Both balances, on the hub.
    void Announce() const;

    // Notices of money that moved, raised after the balance is written: a debit that went through (a
    // purchase) and a credit of more than nothing (a reward paid). The game's sounds listen.
    Platform::Event<> Spent;
    Platform::Event<> Credited;

private:
    bool Debit(bool coins, int amount, std::string_view what);
    int Balance(std::string_view key, int starting, bool& warned) const;

    Platform::Runtime* runtime_;
    bool registered_ = false;
    mutable bool warnedDollars_ = false, warnedCoins_ = false;
};

} // namespace Vordane::Menu
