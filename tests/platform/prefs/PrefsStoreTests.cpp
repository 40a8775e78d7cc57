/*
 * Checks a key-value preference store through its in-memory form, so no file is touched. Values
 * are set, read back by kind and compared through the getters, the sorted entry list and the JSON
 * dump. Reads that find nothing usable give the caller's default or nullopt, and the captured log
 * shows which of them also warn. Tests that need a clean store or log per case build a new store
 * or clear the log inside their loop.
 */
#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using Platform::PrefKind;
using Platform::PrefsStore;

// GoogleTest builds a new fixture for each test, so every test starts with an empty store_ and
// keys can be reused between tests.
class PrefsStoreTest : public PrefsTest::LogCapture {
protected:
    std::unique_ptr<PrefsStore> store_ = PrefsStore::InMemory();
};

TEST_F(PrefsStoreTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(store_->GetInt("LevelID"), 0);
    EXPECT_EQ(store_->GetInt("LevelID", 1), 1);
    EXPECT_EQ(store_->GetFloat("Minutes0"), 0.0f);
    EXPECT_EQ(store_->GetFloat("Minutes0", 2.5f), 2.5f);
    EXPECT_EQ(store_->GetString("CurrentScene"), "");
    EXPECT_EQ(store_->GetString("CurrentScene", "Levels"), "Levels");
    EXPECT_FALSE(store_->HasKey("LevelID"));
    // Deleting a key that was never set must neither create an entry nor log an error; the checks
    // below cover both.
    store_->DeleteKey("LevelID");
    EXPECT_TRUE(store_->Entries().empty());
    EXPECT_FALSE(store_->IsPersistent());
    // With no file behind the store, Sync has to pass without an error line.
    store_->Sync();
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PrefsStoreTest, EachKindReadsBackAndSettingAnotherKindReplacesIt) {
    store_->SetInt("Dollars", -4500);
    store_->SetFloat("H0", 0.25f);
    store_->SetString("CurrentScene", "City");
    EXPECT_EQ(store_->GetInt("Dollars", 7), -4500);
    EXPECT_EQ(store_->GetFloat("H0", 7.0f), 0.25f);
    EXPECT_EQ(store_->GetString("CurrentScene", "x"), "City");

    store_->SetString("Dollars", "lots");
    // The int replaces the string instead of sitting beside it, so the string read below falls
    // back to "none" and the key still counts once among the three entries.
    store_->SetInt("Dollars", 12);
    EXPECT_EQ(store_->GetInt("Dollars"), 12);
    EXPECT_EQ(store_->GetString("Dollars", "none"), "none");
    ASSERT_EQ(store_->Entries().size(), 3u);
    // Entries come sorted by key (CurrentScene, Dollars, H0), which puts Dollars at index 1
    // although it was set first.
    EXPECT_EQ(store_->Entries()[1].key, "Dollars");
    EXPECT_EQ(store_->Entries()[1].Kind(), PrefKind::Int);

    store_->DeleteKey("Dollars");
    EXPECT_FALSE(store_->HasKey("Dollars"));
    EXPECT_EQ(store_->GetInt("Dollars", 3), 3);
}

TEST_F(PrefsStoreTest, ReadingAnotherKindReadsAsAbsentAndWarnsOncePerKey) {
    store_->SetString("CurrentScene", "City");
    store_->SetInt("CarIndex", 2);
    // Nine mismatched reads over two keys. CurrentScene is misread both as int and as float, yet
    // the expected total is two warnings, because the limit is per key and not per requested kind.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(store_->GetInt("CurrentScene", -1), -1);
        EXPECT_EQ(store_->GetFloat("CurrentScene", 1.5f), 1.5f);
        EXPECT_EQ(store_->GetString("CarIndex", "d"), "d");
    }
    EXPECT_TRUE(store_->HasKey("CurrentScene"));
    EXPECT_EQ(store_->GetString("CurrentScene"), "City");
    EXPECT_EQ(Count(Platform::LogLevel::Warning), 2) << Dump();
}

TEST_F(PrefsStoreTest, KeysAreCaseSensitiveByteStrings) {
    using namespace std::string_literals;
    store_->SetInt("Dollars", 1);
    store_->SetInt("dollars", 2);
    // The s suffix keeps the zero byte and what follows it. A plain literal would end at the zero
    // and become "a", the key set on the next line.
    store_->SetInt("a\0b"s, 3);
    store_->SetInt("a", 4);
    EXPECT_EQ(store_->GetInt("Dollars"), 1);
    EXPECT_EQ(store_->GetInt("dollars"), 2);
    EXPECT_EQ(store_->GetInt("a\0b"s), 3);
    EXPECT_EQ(store_->GetInt("a"), 4);
    EXPECT_FALSE(store_->HasKey("DOLLARS"));

    std::vector<std::string> keys;
    for (const auto& entry : store_->Entries()) keys.push_back(entry.key);
    // Byte order puts upper case before lower case, and a key before a longer one that starts with
    // it: "a" comes before "a\0b".
    EXPECT_EQ(keys, (std::vector<std::string>{"Dollars", "a", "a\0b"s, "dollars"}));
}

TEST_F(PrefsStoreTest, DumpJsonHasOneObjectPerKeySortedByKey) {
    EXPECT_EQ(store_->DumpJson(), "{}");
    store_->SetString("CurrentScene", "Levels");
    store_->SetInt("Dollars", 4500);
    store_->SetFloat("H0", 0.5f);
    EXPECT_EQ(store_->DumpJson(),
              R"({"CurrentScene": {"string": "Levels"}, "Dollars": {"int": 4500}, "H0": {"float": 0.5}})");
}

TEST_F(PrefsStoreTest, DumpJsonWritesValuesExactly) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(PrefsStore&);
        const char* json;
    };
    const Case cases[] = {
        {"shortest float", [](PrefsStore& s) { s.SetFloat("k", 0.1f); }, R"({"k": {"float": 0.1}})"},
        {"whole float", [](PrefsStore& s) { s.SetFloat("k", 4500.0f); }, R"({"k": {"float": 4500}})"},
        {"tiny float", [](PrefsStore& s) { s.SetFloat("k", 1e-7f); }, R"({"k": {"float": 1e-07}})"},
        {"negative zero", [](PrefsStore& s) { s.SetFloat("k", -0.0f); }, R"({"k": {"float": -0}})"},
        {"nan", [](PrefsStore& s) { s.SetFloat("k", std::nanf("")); }, R"({"k": {"float": null}})"},
        {"infinity", [](PrefsStore& s) { s.SetFloat("k", -INFINITY); }, R"({"k": {"float": null}})"},
        {"int limits", [](PrefsStore& s) { s.SetInt("k", std::numeric_limits<int>::min()); },
         R"({"k": {"int": -2147483648}})"},
        {"escapes", [](PrefsStore& s) { s.SetString("q\"k", "a\"b\\c\n\t\x01/é"); },
         R"({"q\"k": {"string": "a\"b\\c\n\t\u0001/é"}})"},
    };
    for (const Case& c : cases) {
        auto store = PrefsStore::InMemory();
        c.set(*store);
        EXPECT_EQ(store->DumpJson(), c.json) << c.name;
    }
}

TEST_F(PrefsStoreTest, AddSaturatingStopsAtTheIntLimits) {
    struct Case {
        std::optional<int> saved; // nullopt: absent
        int delta;
        int absent;
        int sum;
    };
    // The sum starts from the saved value, or from `absent` when there is none: 100 + 5 = 105. It
    // is clamped only when it leaves the int range, so INT_MIN + INT_MAX is still exactly -1.
    const Case cases[] = {
        {std::nullopt, 1, 0, 1},
        {std::nullopt, 5, 100, 105},
        {41, 1, 0, 42},
        {INT_MAX, 1, 0, INT_MAX},
        {INT_MAX - 1, INT_MAX, 0, INT_MAX},
        {INT_MIN, -1, 0, INT_MIN},
        {INT_MIN, INT_MAX, 0, -1},
        {-5, INT_MIN, 0, INT_MIN},
    };
    for (const Case& c : cases) {
        // The -999 only labels an absent value in the trace.
        SCOPED_TRACE(std::to_string(c.saved.value_or(-999)) + " + " + std::to_string(c.delta));
        auto store = PrefsStore::InMemory();
        if (c.saved) store->SetInt("TotalPassed", *c.saved);
        EXPECT_EQ(store->AddSaturating("TotalPassed", c.delta, c.absent), c.sum);
        EXPECT_EQ(store->GetInt("TotalPassed"), c.sum);
    }
    // Another kind counts as absent (with the usual warning) and is replaced.
    store_->SetString("TotalFailed", "many");
    // Without a third argument the count starts from 0, giving 0 + 2 = 2.
    EXPECT_EQ(store_->AddSaturating("TotalFailed", 2), 2);
    EXPECT_EQ(store_->GetInt("TotalFailed"), 2);
    EXPECT_EQ(Count(Platform::LogLevel::Warning), 1) << Dump();
}

TEST_F(PrefsStoreTest, CheckedReadsRefuseUnusableNumbersWithOneWarningAndKeepThem) {
    const float day = 86400.0f;
    struct Case {
        float saved;
        bool usable;
        const char* shown; // in the warning
    };
    // Both ends of the range are usable: 0 and 86400 pass, 86401 is refused.
    const Case floats[] = {
        {0.0f, true, ""},   {day, true, ""},        {42.5f, true, ""},
        {-1.0f, false, "-1"}, {86401.0f, false, "86401"}, {1e30f, false, "1e+30"},
        {std::nanf(""), false, "nan"}, {INFINITY, false, "inf"}, {-INFINITY, false, "-inf"},
    };
    for (const Case& c : floats) {
        SCOPED_TRACE(c.saved);
        auto store = PrefsStore::InMemory();
        // The log outlives each case's store, so it is emptied for the count and lines_[0] to
        // belong to this case.
        ClearLog();
        store->SetFloat("Seconds3", c.saved);
        for (int frame = 0; frame < 3; ++frame) {
            const std::optional<float> read = store->GetFloatChecked("Seconds3", 0.0f, day);
            ASSERT_EQ(read.has_value(), c.usable);
            if (c.usable) {
                EXPECT_EQ(*read, c.saved);
            }
        }
        ASSERT_EQ(Count(Platform::LogLevel::Warning), c.usable ? 0 : 1) << Dump();
        if (!c.usable) {
            // The trailing comma pins the whole number, so "-1" cannot match the start of a longer
            // one.
            EXPECT_NE(lines_[0].text.find("\"Seconds3\" holds " + std::string(c.shown) + ","), std::string::npos)
                << lines_[0].text;
        }
        // Kept as saved, bit for bit.
        const float kept = store->GetFloat("Seconds3");
        // Bytes are compared because NaN never equals itself.
        EXPECT_EQ(std::memcmp(&kept, &c.saved, sizeof kept), 0);
    }

    ClearLog();
    EXPECT_EQ(store_->GetFloatChecked("Minutes0", 0.0f, 1440.0f), std::nullopt); // absent: nothing to say
    store_->SetString("Minutes0", "five");
    EXPECT_EQ(store_->GetFloatChecked("Minutes0", 0.0f, 1440.0f), std::nullopt); // the kind warning only
    for (const int stars : {0, 3}) {
        store_->SetInt("Star1", stars);
        EXPECT_EQ(store_->GetIntChecked("Star1", 0, 3), stars);
    }
    // Each value gets its own key, since a key warns only once.
    for (const int stars : {99, -5, INT_MAX}) {
        store_->SetInt("Star" + std::to_string(stars), stars);
        EXPECT_EQ(store_->GetIntChecked("Star" + std::to_string(stars), 0, 3), std::nullopt);
        EXPECT_EQ(store_->GetInt("Star" + std::to_string(stars)), stars);
    }
    // One kind warning for Minutes0 plus three out-of-range ones; the absent read and Star1 add
    // none.
    EXPECT_EQ(Count(Platform::LogLevel::Warning), 4) << Dump();
}

} // namespace
