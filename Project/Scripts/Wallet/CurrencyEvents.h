#pragma once
// The money hub: every credit, debit and purchase request goes to the scene's wallet (Currency) through
// it, and the wallet answers through it (new balance, success, deficit). Success and deficit are
// broadcast to whoever listens at that moment, not to the asker. A raise with no wallet listening is
// lost; a purchase callback is then never called.
#include <functional>

#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

namespace Vordane::Menu {

class CurrencyEvents {
public:
    // Called with true once the price is debited and announced, false when the balance is short.
    using PurchaseCallback = std::function<void(bool)>;

    static inline Platform::Event<int> CoinsChanged;
    static inline Platform::Event<int> OnDollarsChanged;
    static inline Platform::Event<int> OnDollarsAdded;
    static inline Platform::Event<int> OnDollarsRemoved;
    static inline Platform::Event<int> CoinsAdded;
    static inline Platform::Event<int> CoinsRemoved;
    static inline Platform::Event<> UnableToUpgrade;
    static inline Platform::Event<int, PurchaseCallback> BuyOperation;
    static inline Platform::Event<int, PurchaseCallback> CoinsBuyOperation;
    static inline Platform::Event<> CoinsDeficient;
    static inline Platform::Event<> OnDollarsDeficient;
    static inline Platform::Event<> OnDollarsSuccesfull;
    static inline Platform::Event<> CoinsSuccessfull;

    static void SendCoinsChanged(int coinsAmount) { CoinsChanged.Raise(coinsAmount); }
    static void SendDollarsChanged(int dollarsAmount) { OnDollarsChanged.Raise(dollarsAmount); }
    static void SendDollarsAdded(int dollarsAmount) { OnDollarsAdded.Raise(dollarsAmount); }
    static void SendDollarsRemoved(int dollarsAmount) { OnDollarsRemoved.Raise(dollarsAmount); }
    static void SendCoinsAdded(int coinsAmount) { CoinsAdded.Raise(coinsAmount); }
    static void SendCoinsRemoved(int coinsAmount) { CoinsRemoved.Raise(coinsAmount); }
    static void SendUnableToUpgrade() { UnableToUpgrade.Raise(); }
    static void TryBuy(int price, PurchaseCallback callback) { BuyOperation.Raise(price, callback); }
    static void TryBuyWithCoins(int price, PurchaseCallback callback) { CoinsBuyOperation.Raise(price, callback); }
    static void SendCoinsDeficient() { CoinsDeficient.Raise(); }
    static void SendDollarsDeficient() { OnDollarsDeficient.Raise(); }
    static void SendDollarsSuccesfull() { OnDollarsSuccesfull.Raise(); }
    static void SendCoinsSuccessfull() { CoinsSuccessfull.Raise(); }

    static size_t ListenerCount() {
        return Platform::CountListeners(CoinsChanged, OnDollarsChanged, OnDollarsAdded, OnDollarsRemoved, CoinsAdded,
                                        CoinsRemoved, UnableToUpgrade, BuyOperation, CoinsBuyOperation, CoinsDeficient,
                                        OnDollarsDeficient, OnDollarsSuccesfull, CoinsSuccessfull);
    }
    static void Reset() {
        Platform::ClearListeners(CoinsChanged, OnDollarsChanged, OnDollarsAdded, OnDollarsRemoved, CoinsAdded,
                                 CoinsRemoved, UnableToUpgrade, BuyOperation, CoinsBuyOperation, CoinsDeficient,
                                 OnDollarsDeficient, OnDollarsSuccesfull, CoinsSuccessfull);
    }
    static inline const Platform::HubRegistration registration{"CurrencyEvents", &ListenerCount, &Reset};
};

} // namespace Vordane::Menu
