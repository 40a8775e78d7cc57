// Several changes saved as one: what a transaction's reads see, what undoing it restores, nested
// transactions, the kill-point sweep (the file holds exactly the first N writes of a script) and a
// commit the file refuses.
#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Platform::PrefsOpenOptions;
using Platform::PrefsStore;

class PrefsTransactionTest : public PrefsTest::LogCapture {
protected:
    std::unique_ptr<PrefsStore> Open(PrefsOpenOptions options = {}) { return PrefsStore::Open(dir_.Path(), options); }
    std::string Saved() { return Open()->DumpJson(); }
    // A balance, a car bought earlier and a level under way.
    static void Seed(PrefsStore& store) {
        store.SetInt("Dollars", 1000);
        store.SetString("Car1", "owned");
        store.SetInt("LevelsInProgress", 1);
    }

    PrefsTest::TempDir dir_;
};

TEST_F(PrefsTransactionTest, ChangesAreReadInsideAndAllUndoneWithoutACommit) {
    Seed(*Open());
    auto store = Open();
    const std::string before = store->DumpJson();
    const auto change = [](PrefsStore& s) {
        s.SetInt("Dollars", 700);
        s.SetInt("Dollars", 400); // changed twice: undone to the first value
        s.SetInt("Car2", 1);      // new
        s.DeleteKey("Car1");
        s.SetFloat("LevelsInProgress", 0.5f); // another kind
    };
    {
        PrefsStore::Transaction purchase(*store);
        change(*store);
        EXPECT_EQ(store->GetInt("Dollars"), 400);
        EXPECT_EQ(store->GetInt("Car2"), 1);
        EXPECT_FALSE(store->HasKey("Car1"));
        EXPECT_EQ(store->OpenTransactions(), 1u);
    }
    EXPECT_EQ(store->DumpJson(), before);
    EXPECT_THROW(store->Apply([&](PrefsStore& s) {
        change(s);
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->DumpJson(), before);
    EXPECT_EQ(store->CommittedWrites(), 0u);
    EXPECT_EQ(store->OpenTransactions(), 0u);

    EXPECT_TRUE(store->Apply(change));
    EXPECT_EQ(store->CommittedWrites(), 1u);
    const std::string after = store->DumpJson();
    EXPECT_NE(after, before);
    store.reset();
    EXPECT_EQ(Saved(), after);
    EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(PrefsTransactionTest, ANestedTransactionJoinsTheOuterOne) {
    auto store = Open();
    Seed(*store);
    const std::uint64_t writes = store->CommittedWrites();
    {
        PrefsStore::Transaction outer(*store);
        store->SetInt("Dollars", 900);
        {
            PrefsStore::Transaction inner(*store);
            store->SetInt("Dollars", 800);
            store->SetInt("Upgrade2", 3);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(store->CommittedWrites(), writes) << "the inner commit waits for the outer one";
        {
            PrefsStore::Transaction inner(*store);
            store->SetInt("Dollars", 1);
            store->SetInt("Look2", 7);
        } // undone: only its own changes
        EXPECT_EQ(store->GetInt("Dollars"), 800);
        EXPECT_TRUE(store->HasKey("Upgrade2"));
        EXPECT_FALSE(store->HasKey("Look2"));
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(store->CommittedWrites(), writes + 1);
    {
        // Undoing the outer one undoes what an inner one had committed into it.
        PrefsStore::Transaction outer(*store);
        PrefsStore::Transaction inner(*store);
        store->SetInt("Upgrade2", 4);
        inner.Commit();
    }
    EXPECT_EQ(store->GetInt("Upgrade2"), 3);
    {
        // Ended out of order: what the inner one still held open is undone, with one error line.
        PrefsStore::Transaction outer(*store);
        store->SetInt("Coins", 5);
        PrefsStore::Transaction inner(*store);
        store->SetInt("Coins", 6);
        store->SetInt("Car3", 1);
        EXPECT_TRUE(outer.Commit());
        EXPECT_FALSE(inner.Commit());
        EXPECT_EQ(Errors(), 1) << Dump();
    }
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_FALSE(store->HasKey("Car3"));
    const std::string after = store->DumpJson();
    store.reset();
    EXPECT_EQ(Saved(), after);
}

// A purchase, an undone action, a single set and a won level: three writes.
void Script(PrefsStore& s) {
    {
        PrefsStore::Transaction purchase(s);
        s.AddSaturating("Dollars", -300);
        s.SetInt("Car2", 1);
        PrefsStore::Transaction look(s);
        s.SetString("Look2", "red");
        look.Commit();
        purchase.Commit();
    }
    {
        PrefsStore::Transaction abandoned(s);
        s.SetInt("Dollars", 999999);
    }
    s.SetInt("LevelID", 4);
    s.Apply([](PrefsStore& t) {
        t.SetInt("Completed4", 1);
        t.SetFloat("Seconds4", 42.5f);
        t.AddSaturating("TotalPassed", 1);
        t.AddSaturating("Dollars", 250);
        t.DeleteKey("LevelsInProgress");
    });
}

TEST_F(PrefsTransactionTest, KilledAfterTheNthWriteTheFileHoldsExactlyTheFirstN) {
    // What the file should hold after each write, from a run in memory.
    std::vector<std::string> expected;
    {
        auto replica = PrefsStore::InMemory();
        Seed(*replica);
        expected.push_back(replica->DumpJson());
        PrefsStore::Transaction purchase(*replica);
        replica->AddSaturating("Dollars", -300);
        replica->SetInt("Car2", 1);
        replica->SetString("Look2", "red");
        purchase.Commit();
        expected.push_back(replica->DumpJson());
        replica->SetInt("LevelID", 4);
        expected.push_back(replica->DumpJson());
        replica->SetInt("Completed4", 1);
        replica->SetFloat("Seconds4", 42.5f);
        replica->SetInt("TotalPassed", 1);
        replica->SetInt("Dollars", 950);
        replica->DeleteKey("LevelsInProgress");
        expected.push_back(replica->DumpJson());
    }
    {
        Seed(*Open());
        auto store = Open();
        Script(*store);
        ASSERT_EQ(store->CommittedWrites(), 3u);
        EXPECT_EQ(store->DumpJson(), expected.back());
    }
    for (int n = 0; n <= 3; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        PrefsTest::TempDir dir;
        Seed(*PrefsStore::Open(dir.Path()));
        {
            auto store = PrefsStore::Open(dir.Path(), {.killAfterWrites = n});
            Script(*store);
            // The process goes on in memory as if nothing happened.
            EXPECT_EQ(store->DumpJson(), expected.back());
            EXPECT_TRUE(store->IsPersistent());
        }
        EXPECT_EQ(PrefsStore::Open(dir.Path())->DumpJson(), expected[std::size_t(n)]);
    }
    EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(PrefsTransactionTest, ACommitPastTheFileSizeLimitLeavesTheFileAsItWas) {
    Seed(*Open());
    const std::string before = Saved();
    auto store = Open();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
    rlimit limited = old;
    limited.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool committed = store->Apply([](PrefsStore& s) {
        s.SetInt("Dollars", 0);
        for (int i = 0; i < 100; ++i) s.SetString("Big" + std::to_string(i), std::string(4096, 'x'));
    });
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(committed);
    // As any failed save: one error line, and the store goes on in memory with what was set.
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(Errors(), 1) << Dump();
    EXPECT_NE(Dump().find("101 changes made together"), std::string::npos) << Dump();
    EXPECT_EQ(store->GetInt("Dollars", -1), 0);
    store.reset();
    EXPECT_EQ(Saved(), before);
}

} // namespace
