// The wallet over the settings store: the purchase contract, side-effect debits, credits that stop at
// the 32-bit limit, refused negative amounts, absent or damaged balances, and the dollar label.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Wallet/Currency.h"
#include "Scripts/Wallet/CurrencyText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using namespace Vordane::Menu;
using Strings = std::vector<std::string>;

// Fixture joining an in-memory settings store, a test runtime and, once Build has run, a wallet
// and its dollar label. Tests seed the store first, act through the static CurrencyEvents hub and
// compare what came back in `events`. Since `events` keeps arrival order, one comparison checks
// both which answers came and their sequence.
class WalletTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime test;
    // Declared after `test`, so it is destroyed before it; the destructor therefore has to
    // withdraw the store from the runtime by hand.
    std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
    Currency* wallet = nullptr;
    Ui::Label* label = nullptr;
    Strings events;
    ConnectionSet recording;

    // The runtime gets a bare pointer and the fixture keeps ownership. Registering here puts the
    // store in place before a test loads a scene.
    WalletTest() { test.runtime.SetService(store.get()); }
    ~WalletTest() override {
        // The order matters. The recording lambdas capture this fixture while the hub they listen
        // to is static, so they are disconnected first. The runtime then shuts down with the store
        // still registered, and only afterwards is the pointer cleared, before the store itself
        // goes.
        recording.Clear();
        test.runtime.Shutdown();
        test.runtime.SetService<PrefsStore>(nullptr);
    }

    // A scene with a dollar label and a wallet; every hub answer is recorded from then on.
    void Build(std::string labelTemplate = "{0}") {
        test.Load([&](Scene& s) {
            GameObject& text = s.CreateObject("Dollars");
            label = &text.AddComponent<Ui::Label>();
            text.AddComponent<CurrencyText>()._currencyTemplate = labelTemplate;
            wallet = &s.CreateObject("Wallet").AddComponent<Currency>();
        });
        // Recording starts after the load, so the balance announced at start never reaches
        // `events` and tests list only the answers to their own calls.
        Record();
    }
    // Change events are recorded with the new balance, such as "dollars 5000"; success and deficit
    // events carry no number.
    void Record() {
        events.clear();
        recording.Add(CurrencyEvents::OnDollarsChanged.Connect([this](int v) { events.push_back("dollars " + std::to_string(v)); }));
        recording.Add(CurrencyEvents::CoinsChanged.Connect([this](int v) { events.push_back("coins " + std::to_string(v)); }));
        recording.Add(CurrencyEvents::OnDollarsSuccesfull.Connect([this] { events.push_back("dollars ok"); }));
        recording.Add(CurrencyEvents::CoinsSuccessfull.Connect([this] { events.push_back("coins ok"); }));
        recording.Add(CurrencyEvents::OnDollarsDeficient.Connect([this] { events.push_back("dollars short"); }));
        recording.Add(CurrencyEvents::CoinsDeficient.Connect([this] { events.push_back("coins short"); }));
    }
};

TEST_F(WalletTest, NewPlayerSeesTheStartingCapitalAndACreditIsStored) {
    Build("$ {0}");
    EXPECT_EQ(label->Text(), "$ 4,500"); // announced at start, heard by the label created before
    EXPECT_FALSE(store->HasKey("Dollars")) << "nothing is written before the first change";
    // With no saved key the credit builds on the starting capital: 4,500 + 500 = 5,000. The next
    // one, 5,000 + 1,229,567 = 1,234,567, needs two thousands separators.
    CurrencyEvents::SendDollarsAdded(500);
    EXPECT_EQ(store->GetInt("Dollars"), 5000);
    EXPECT_EQ(label->Text(), "$ 5,000");
    CurrencyEvents::SendDollarsAdded(1229567);
    EXPECT_EQ(label->Text(), "$ 1,234,567");
    EXPECT_EQ(events, (Strings{"dollars 5000", "dollars 1234567"}));
}

TEST_F(WalletTest, PurchasesDebitAndSayYesOrChangeNothingAndSayNo) {
    // One row of the purchase contract. An empty `saved` leaves the key absent, so the starting
    // amount applies: 4,500 - 4,000 leaves 500.
    struct Case {
        const char* name;
        bool coins;
        std::optional<int> saved;
        int price;
        bool withCallback;
        int expectBalance;
        Strings expectEvents; // the callback's answer last, as "yes" or "no"
    };
    // A purchase that goes through gives the new balance, then the success event, then the
    // callback's yes, even at price 0. A refusal is told to the callback alone, with no deficit
    // event, unlike the side-effect debits.
    const Case cases[] = {
        {"exact balance", false, 100, 100, true, 0, {"dollars 0", "dollars ok", "yes"}},
        {"one short", false, 99, 100, true, 99, {"no"}},
        {"starting capital", false, std::nullopt, 4000, true, 500, {"dollars 500", "dollars ok", "yes"}},
        {"free item", false, 0, 0, true, 0, {"dollars 0", "dollars ok", "yes"}},
        {"no callback", false, 100, 40, false, 60, {"dollars 60", "dollars ok"}},
        {"negative price", false, 100, -50, true, 100, {"no"}},
        {"coins exact", true, 10, 10, true, 0, {"coins 0", "coins ok", "yes"}},
        {"coins short", true, std::nullopt, 1, true, 0, {"no"}}, // no coins to start with
        {"coins negative", true, 5, -1, true, 5, {"no"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = c.coins ? "Coins" : "Dollars";
        // One wallet serves all the rows, so both keys are removed to keep a balance from leaking
        // into the next row. Changing the store under a live wallet works only because the wallet
        // takes its balance from there at each purchase.
        store->DeleteKey("Dollars");
        store->DeleteKey("Coins");
        if (c.saved) store->SetInt(key, *c.saved);
        // Built once, after the first row is seeded. Building again per row would connect the
        // recorders again as well.
        if (!wallet) Build();
        events.clear();
        TestSupport::LogCapture log;
        CurrencyEvents::PurchaseCallback callback;
        // For the "no callback" row the callback stays empty, and the debit must still go through:
        // 100 - 40 = 60.
        if (c.withCallback) callback = [this](bool yes) { events.push_back(yes ? "yes" : "no"); };
        if (c.coins) CurrencyEvents::TryBuyWithCoins(c.price, callback);
        else CurrencyEvents::TryBuy(c.price, callback);
        EXPECT_EQ(events, c.expectEvents);
        EXPECT_EQ(c.coins ? wallet->Coins() : wallet->Dollars(), c.expectBalance);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.price < 0 ? 1 : 0);
        EXPECT_FALSE(store->HasKey(c.coins ? "Dollars" : "Coins")) << "the other balance is untouched";
    }
}

TEST_F(WalletTest, SideEffectDebitsAnnounceSuccessOrDeficit) {
    store->SetInt("Dollars", 99);
    store->SetInt("Coins", 3);
    Build();
    // 100 against 99 is refused and leaves the balance alone; 99 against 99 is allowed and empties
    // it.
    CurrencyEvents::SendDollarsRemoved(100);
    EXPECT_EQ(events, (Strings{"dollars short"}));
    EXPECT_EQ(store->GetInt("Dollars"), 99);
    events.clear();
    CurrencyEvents::SendDollarsRemoved(99);
    EXPECT_EQ(events, (Strings{"dollars 0", "dollars ok"}));
    EXPECT_EQ(label->Text(), "0");

    // Coins change only "Coins" and never the dollar label.
    events.clear();
    CurrencyEvents::SendCoinsRemoved(2);
    // The same debit twice: 3 - 2 leaves 1, then 1 cannot cover 2, so the second call reports a
    // shortfall and the 1 stays.
    CurrencyEvents::SendCoinsRemoved(2);
    EXPECT_EQ(events, (Strings{"coins 1", "coins ok", "coins short"}));
    EXPECT_EQ(store->GetInt("Coins"), 1);
    EXPECT_EQ(store->GetInt("Dollars"), 0);
    EXPECT_EQ(label->Text(), "0");

    // A negative debit is refused and answered as a shortfall, so waiting windows revert.
    events.clear();
    TestSupport::LogCapture log;
    CurrencyEvents::SendDollarsRemoved(-10);
    CurrencyEvents::SendCoinsRemoved(-10);
    EXPECT_EQ(events, (Strings{"dollars short", "coins short"}));
    EXPECT_EQ(store->GetInt("Dollars"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(WalletTest, CreditsStopAtTheLargestBalanceAndNegativeCreditsAreRefused) {
    store->SetInt("Dollars", INT_MAX - 10);
    store->SetInt("Coins", INT_MAX);
    Build();
    // INT_MAX - 10 + 100 would pass the limit by 90, so the balance stops at INT_MAX. The coins
    // start at the limit and stay there.
    CurrencyEvents::SendDollarsAdded(100);
    CurrencyEvents::SendCoinsAdded(INT_MAX);
    EXPECT_EQ(store->GetInt("Dollars"), INT_MAX) << "no wrap into a debt";
    EXPECT_EQ(store->GetInt("Coins"), INT_MAX);
    EXPECT_EQ(label->Text(), "2,147,483,647");
    events.clear();
    TestSupport::LogCapture log;
    // A refused credit raises no event, only a warning, whereas a refused debit also announces a
    // deficit. INT_MIN is the extreme case, having no positive counterpart in an int.
    CurrencyEvents::SendDollarsAdded(-1);
    CurrencyEvents::SendCoinsAdded(INT_MIN);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store->GetInt("Dollars"), INT_MAX);
    EXPECT_EQ(store->GetInt("Coins"), INT_MAX);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(WalletTest, AbsentOrDamagedBalanceReadsAsTheStartingAmount) {
    TestSupport::LogCapture log;
    store->SetString("Dollars", "lots"); // not an integer
    store->SetFloat("Coins", 2.5f);
    // Loaded without Build, because the starting amounts are set on the component while the scene
    // is being made. `label` stays null here and nothing is recorded.
    test.Load([&](Scene& s) {
        wallet = &s.CreateObject("Wallet").AddComponent<Currency>();
        wallet->_startingCapital = 250;
        wallet->_startingCoins = 7;
    });
    EXPECT_EQ(wallet->Dollars(), 250);
    EXPECT_EQ(wallet->Coins(), 7);
    CurrencyEvents::SendDollarsAdded(50);
    CurrencyEvents::SendCoinsAdded(1);
    // 250 + 50 = 300 and 7 + 1 = 8: the credits build on the starting amounts, not on the
    // unreadable values.
    EXPECT_EQ(store->GetInt("Dollars", -1), 300) << "the first change stores an integer again";
    EXPECT_EQ(store->GetInt("Coins", -1), 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(WalletTest, ANegativeSavedBalanceCountsAsNothingUntilTheNextChange) {
    TestSupport::LogCapture log;
    store->SetInt("Dollars", -1);
    store->SetInt("Coins", INT_MIN);
    // The log capture is already running, so warnings given while the scene loads are counted too.
    Build();
    EXPECT_EQ(label->Text(), "0");
    EXPECT_EQ(wallet->Dollars(), 0);
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one line for each balance, however often it is read";
    EXPECT_EQ(store->GetInt("Dollars"), -1) << "the save is not rewritten behind the player's back";
    CurrencyEvents::TryBuy(1, [](bool) {});
    EXPECT_EQ(store->GetInt("Dollars"), -1) << "nothing to spend";
    // The result is 50 and not 49: the credit is added to the zero the wallet reports, not to the
    // stored -1.
    CurrencyEvents::SendDollarsAdded(50);
    EXPECT_EQ(store->GetInt("Dollars"), 50);
}

TEST_F(WalletTest, DestroyedWalletHearsNothingAndLeavesNoListener) {
    Build();
    // The fixture's own listeners must go first, or they would be included in the count expected
    // to be zero.
    recording.Clear();
    test.runtime.Destroy(wallet->GetGameObject());
    test.runtime.Destroy(label->GetGameObject());
    // A frame runs between the destroy calls and the count. `wallet` and `label` must not be used
    // from here on.
    test.Frame();
    EXPECT_EQ(CurrencyEvents::ListenerCount(), 0u);
    bool called = false;
    CurrencyEvents::SendDollarsAdded(10);
    CurrencyEvents::TryBuy(1, [&](bool) { called = true; });
    EXPECT_FALSE(called) << "with no wallet the callback is never called";
    EXPECT_FALSE(store->HasKey("Dollars"));
}

} // namespace
