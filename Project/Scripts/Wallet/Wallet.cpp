/*
 * Reads balances from the settings store, changes them and reports on the hub. A change follows
 * one path: check the amount, write the new balance, send the balance as read back, then raise the
 * notices. Both kinds of debit share Debit and differ in how they report failure: the Remove pair
 * raises a deficit event, the Try pair passes false to the callback.
 */
#include "Scripts/Wallet/Wallet.h"

#include <cstdint>
#include <limits>
#include <string>

#include "Scripts/Services.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Menu {
namespace {

// Callers add and subtract in 64 bits and narrow here: 2,147,483,000 plus 1,000 gives
// 2,147,483,647 instead of overflowing.
int Saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(value);
}

bool Refused(int amount, std::string_view what) {
    if (amount >= 0) return false;
    Platform::Log::Warning("wallet: refused a " + std::string(what) + " of " + std::to_string(amount) +
                           "; amounts are never negative");
    return true;
}

} // namespace

std::unique_ptr<Wallet> Wallet::Install(Platform::Runtime& runtime) {
    auto wallet = std::make_unique<Wallet>(runtime);
    wallet->registered_ = true;
    runtime.SetService(wallet.get());
    return wallet;
}

Wallet* Wallet::Of(const Platform::Runtime& runtime) { return runtime.GetService<Wallet>(); }

Wallet::~Wallet() {
    // A wallet registered later may have taken the place, and its registration must survive this
    // destructor.
    if (registered_ && runtime_->GetService<Wallet>() == this) runtime_->SetService<Wallet>(nullptr);
}

// The starting amount is a fallback for the read and is not saved by it. The caller passes one
// warned flag per currency, so each warns once per wallet object.
int Wallet::Balance(std::string_view key, int starting, bool& warned) const {
    const int saved = Prefs(*runtime_).GetInt(key, starting);
    if (saved >= 0) return saved;
    // Shown and spent as nothing; the saved value stays until the next change replaces it.
    if (!warned)
        Platform::Log::Warning("wallet: the saved \"" + std::string(key) + "\" is " + std::to_string(saved) +
                               "; it counts as 0");
    warned = true;
    return 0;
}

int Wallet::Dollars() const { return Balance(DollarsPref, startingDollars, warnedDollars_); }
void Wallet::SetDollars(int value) { Prefs(*runtime_).SetInt(DollarsPref, value); }
int Wallet::Coins() const { return Balance(CoinsPref, startingCoins, warnedCoins_); }
void Wallet::SetCoins(int value) { Prefs(*runtime_).SetInt(CoinsPref, value); }

void Wallet::AddDollars(int amount) {
    if (Refused(amount, "dollar credit")) return;
    // Dollars() reads a negative save as 0, so with -50 saved a credit of 100 writes 100.
    SetDollars(Saturate(std::int64_t(Dollars()) + amount));
    CurrencyEvents::SendDollarsChanged(Dollars());
    // A credit of 0 still writes and announces the balance, but raises no notice.
    if (amount > 0) Credited.Raise();
}

void Wallet::AddCoins(int amount) {
    if (Refused(amount, "coin credit")) return;
    SetCoins(Saturate(std::int64_t(Coins()) + amount));
    CurrencyEvents::SendCoinsChanged(Coins());
    if (amount > 0) Credited.Raise();
}

bool Wallet::Debit(bool coins, int amount, std::string_view what) {
    const int balance = coins ? Coins() : Dollars();
    // The balance test alone would let a negative amount through and raise the balance. A price
    // equal to the balance passes and leaves 0.
    if (Refused(amount, what) || balance < amount) return false;
    const int left = Saturate(std::int64_t(balance) - amount);
    if (coins) {
        SetCoins(left);
        CurrencyEvents::SendCoinsChanged(Coins());
        CurrencyEvents::SendCoinsSuccessfull();
    } else {
        SetDollars(left);
        CurrencyEvents::SendDollarsChanged(Dollars());
        CurrencyEvents::SendDollarsSuccesfull();
    }
    if (amount > 0) Spent.Raise();
    return true;
}

void Wallet::RemoveDollars(int amount) {
    if (!Debit(false, amount, "dollar debit")) CurrencyEvents::SendDollarsDeficient();
}

void Wallet::RemoveCoins(int amount) {
    if (!Debit(true, amount, "coin debit")) CurrencyEvents::SendCoinsDeficient();
}

void Wallet::TryRemoveDollars(int amount, const CurrencyEvents::PurchaseCallback& callback) {
    // A shortfall raises no deficit event here, so a caller without a callback gets no answer.
    const bool enough = Debit(false, amount, "dollar purchase");
    if (callback) callback(enough);
}

void Wallet::TryRemoveCoins(int amount, const CurrencyEvents::PurchaseCallback& callback) {
    const bool enough = Debit(true, amount, "coin purchase");
    if (callback) callback(enough);
}

void Wallet::Announce() const {
    CurrencyEvents::SendDollarsChanged(Dollars());
    CurrencyEvents::SendCoinsChanged(Coins());
}

} // namespace Vordane::Menu
