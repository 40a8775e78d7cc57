/*
 * Checks the store's rules for keys, kinds and defaults on an in-memory store, so no file or
 * folder plays a part. Values go in through the typed setters and are read back through the
 * getters, the sorted entry list or the JSON dump. The captured log shows which calls are quiet
 * and which warn.
 */
#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using Platform::PrefKind;
using Platform::PrefsStore;

class PrefsStoreTest : public PrefsTest::LogCapture {
protected:
    // Made while the fixture is constructed, before SetUp installs the log sink, so lines logged
    // by the creation itself are not captured.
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
    // Deleting a key that is not there adds no entry and logs no error, and neither does the Sync
    // below with no file behind it.
    store_->DeleteKey("LevelID");
    EXPECT_TRUE(store_->Entries().empty());
    EXPECT_FALSE(store_->IsPersistent());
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
    store_->SetInt("Dollars", 12);
    EXPECT_EQ(store_->GetInt("Dollars"), 12);
    // The string set earlier is gone, not hidden behind the int, so a string read falls back to
    // its default.
    EXPECT_EQ(store_->GetString("Dollars", "none"), "none");
    ASSERT_EQ(store_->Entries().size(), 3u);
    // Entries come sorted by key: CurrentScene, Dollars, H0. Index 1 is therefore Dollars,
    // whatever the order of the sets.
    EXPECT_EQ(store_->Entries()[1].key, "Dollars");
    EXPECT_EQ(store_->Entries()[1].Kind(), PrefKind::Int);

    store_->DeleteKey("Dollars");
    EXPECT_FALSE(store_->HasKey("Dollars"));
    EXPECT_EQ(store_->GetInt("Dollars", 3), 3);
}

TEST_F(PrefsStoreTest, ReadingAnotherKindReadsAsAbsentAndWarnsOncePerKey) {
    store_->SetString("CurrentScene", "City");
    store_->SetInt("CarIndex", 2);
    // Nine mismatched reads touch two keys, which gives two warnings. CurrentScene is read both as
    // an int and as a float and still warns once, so the count goes by key and not by the kind
    // asked for.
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
    store_->SetInt("a\0b"s, 3);
    store_->SetInt("a", 4);
    EXPECT_EQ(store_->GetInt("Dollars"), 1);
    EXPECT_EQ(store_->GetInt("dollars"), 2);
    EXPECT_EQ(store_->GetInt("a\0b"s), 3);
    EXPECT_EQ(store_->GetInt("a"), 4);
    EXPECT_FALSE(store_->HasKey("DOLLARS"));

    std::vector<std::string> keys;
    for (const auto& entry : store_->Entries()) keys.push_back(entry.key);
    // Plain byte order: 'D' (0x44) before 'a' (0x61) before 'd' (0x64), and "a" before the longer
    // key that starts with it.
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
        void (*set)(PrefsStore&);
        const char* json;
    };
    // Floats use the shortest text that reads back as the same float: 0.1f prints as 0.1, not as
    // 0.10000000149011612, its value widened to double. JSON has no NaN or infinity, so these
    // become null. Control characters are escaped, while the slash and the UTF-8 letter pass
    // through unchanged.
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
        // A new store for each case keeps the dump down to the one key under test.
        auto store = PrefsStore::InMemory();
        c.set(*store);
        EXPECT_EQ(store->DumpJson(), c.json) << c.name;
    }
}

} // namespace
