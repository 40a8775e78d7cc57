/*
 * Serves the money requests raised on the hub against balances kept in the settings store. Dollars
 * and coins have twin handlers that take the same steps: check the sign, compare or add in 64
 * bits, write, then announce. A plain debit reports a shortfall as a hub event, a purchase only
 * through its callback. Requests are heard between Start and OnDestroy.
 */
#include "Scripts/Wallet/Currency.h"

#include <cstdint>
#include <limits>
#include <string>

#include "Scripts/Services.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Menu {
namespace {

int Saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(value);
}

// True means the caller must stop. Zero passes, so a credit of 0 rewrites and announces an
// unchanged balance.
bool Refused(int amount, std::string_view what) {
    if (amount >= 0) return false;
    Platform::Log::Warning("wallet: refused a " + std::string(what) + " of " + std::to_string(amount) +
                           "; amounts are never negative");
    return true;
}

} // namespace

int Currency::Dollars() const { return Prefs().GetInt(DollarsPref, _startingCapital); }
// Writes the value as given, with no sign check and no event; the handlers below add both.
void Currency::SetDollars(int value) { Prefs().SetInt(DollarsPref, value); }
int Currency::Coins() const { return Prefs().GetInt(CoinsPref, _startingCoins); }
void Currency::SetCoins(int value) { Prefs().SetInt(CoinsPref, value); }

void Currency::AddDollars(int amount) {
    if (Refused(amount, "dollar credit")) return;
    // Widening one operand makes the sum 64-bit. In plain int, 2147483000 + 1000 would overflow
    // before Saturate could cut it to 2147483647.
    SetDollars(Saturate(std::int64_t(Dollars()) + amount));
    CurrencyEvents::SendDollarsChanged(Dollars());
}

void Currency::AddCoins(int amount) {
    if (Refused(amount, "coin credit")) return;
    SetCoins(Saturate(std::int64_t(Coins()) + amount));
    CurrencyEvents::SendCoinsChanged(Coins());
}

void Currency::RemoveDollars(int amount) {
    const int balance = Dollars();
    // The sign test has to come first: with 4500 saved, a debit of -50 is not a shortfall and
    // would raise the balance to 4550. A debit of exactly 4500 is allowed and leaves 0.
    if (Refused(amount, "dollar debit") || balance < amount) {
        CurrencyEvents::SendDollarsDeficient();
        return;
    }
    SetDollars(Saturate(std::int64_t(balance) - amount));
    CurrencyEvents::SendDollarsChanged(Dollars());
    CurrencyEvents::SendDollarsSuccesfull();
}

void Currency::RemoveCoins(int amount) {
    const int balance = Coins();
    if (Refused(amount, "coin debit") || balance < amount) {
        CurrencyEvents::SendCoinsDeficient();
        return;
    }
    SetCoins(Saturate(std::int64_t(balance) - amount));
    CurrencyEvents::SendCoinsChanged(Coins());
    CurrencyEvents::SendCoinsSuccessfull();
}

void Currency::TryRemoveDollars(int amount, CurrencyEvents::PurchaseCallback callback) {
    const int balance = Dollars();
    const bool enough = !Refused(amount, "dollar purchase") && balance >= amount;
    if (enough) {
        SetDollars(Saturate(std::int64_t(balance) - amount));
        CurrencyEvents::SendDollarsChanged(Dollars());
        CurrencyEvents::SendDollarsSuccesfull();
    }
    // Runs last, so the asker already finds the debited balance in the store. The test matters
    // because calling an empty std::function throws.
    if (callback) callback(enough);
}

void Currency::TryRemoveCoins(int amount, CurrencyEvents::PurchaseCallback callback) {
    const int balance = Coins();
    const bool enough = !Refused(amount, "coin purchase") && balance >= amount;
    if (enough) {
        SetCoins(Saturate(std::int64_t(balance) - amount));
        CurrencyEvents::SendCoinsChanged(Coins());
        CurrencyEvents::SendCoinsSuccessfull();
    }
    if (callback) callback(enough);
}

void Currency::Start() {
    _subscriptions.Add(CurrencyEvents::OnDollarsAdded.Connect(this, &Currency::AddDollars));
    _subscriptions.Add(CurrencyEvents::OnDollarsRemoved.Connect(this, &Currency::RemoveDollars));
    _subscriptions.Add(CurrencyEvents::BuyOperation.Connect(this, &Currency::TryRemoveDollars));
    _subscriptions.Add(CurrencyEvents::CoinsBuyOperation.Connect(this, &Currency::TryRemoveCoins));
    _subscriptions.Add(CurrencyEvents::CoinsAdded.Connect(this, &Currency::AddCoins));
    _subscriptions.Add(CurrencyEvents::CoinsRemoved.Connect(this, &Currency::RemoveCoins));
    // Announced after connecting, so a credit raised in response finds the wallet listening.
    CurrencyEvents::SendDollarsChanged(Dollars());
    CurrencyEvents::SendCoinsChanged(Coins());
}

// The hub's events are static and outlive this component, so its connections are ended here.
void Currency::OnDestroy() { _subscriptions.Clear(); }

} // namespace Vordane::Menu
