/*
 * Runs the settings store against real files in a temp folder. A store writes values and closes,
 * the test may then alter rows, files or permissions, and a second store opened on the same folder
 * shows what survived. The inner blocks matter: a store or raw connection is closed at the brace,
 * before the next one looks at the disk. Where the folder cannot be written, the store is expected
 * to keep working from memory, which shows as IsPersistent() being false and exactly one error in
 * the captured log.
 */
#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using Platform::PrefsStore;
using PrefsTest::RawDb;

// GoogleTest builds a new fixture object for each test, so no test sees files left by another.
// Stores are locals of the test bodies and are therefore closed before dir_ removes the folder.
class PrefsFileTest : public PrefsTest::LogCapture {
protected:
    std::unique_ptr<PrefsStore> Open() { return PrefsStore::Open(dir_.Path()); }

    PrefsTest::TempDir dir_;
};

// Floats compared by bits, so -0 and NaN count.
std::string Describe(const std::vector<Platform::PrefsEntry>& entries) {
    // Builds one line of key=kind:value; items in the order of the entries. Floats appear as their
    // bit pattern in decimal: 2.0f gives 1073741824, and -0.0f gives 2147483648 where 0.0f gives
    // 0. A NaN compares unequal to itself as a float, but its text compares equal.
    std::string text;
    for (const auto& e : entries) {
        text += e.key + "=" + std::string(Platform::KindName(e.Kind())) + ":";
        // The last branch uses std::get, which throws for an alternative that is not a string, so
        // a further value type needs its own branch here.
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) text += std::to_string(*i);
        else if (const auto* f = std::get_if<float>(&e.value)) text += std::to_string(std::bit_cast<std::uint32_t>(*f));
        else text += std::get<std::string>(e.value);
        text += ";";
    }
    return text;
}

TEST_F(PrefsFileTest, ValuesSurviveCloseAndReopen) {
    using namespace std::string_literals;
    std::string expected;
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent()) << Dump();
        store->SetInt("IntMax", std::numeric_limits<int>::max());
        store->SetInt("IntMin", std::numeric_limits<int>::min());
        store->SetFloat("Tenth", 0.1f);
        store->SetFloat("NegZero", -0.0f);
        store->SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("Inf", std::numeric_limits<float>::infinity());
        store->SetFloat("Denormal", std::numeric_limits<float>::denorm_min());
        store->SetFloat("FloatMax", FLT_MAX);
        store->SetString("Empty", "");
        // The s suffix keeps the whole literal. Passed as a plain char pointer it would end at the
        // nul, after three characters.
        store->SetString("Bytes", "nul\0inside, ünïcode, 'quotes'"s);
        // Pasted into SQL text, this key would close the literal and drop the table. It has to
        // come back as an ordinary key.
        store->SetInt("'); DROP TABLE prefs; --", 1);
        store->SetInt("Nul\0Key"s, 2);
        store->SetString("Changed", "was a string");
        store->SetFloat("Changed", 2.0f);
        store->SetInt("Gone", 5);
        store->DeleteKey("Gone");
        // Taken from the open store, after the change of kind and the deletion, so the file has to
        // reproduce the store's own final view.
        expected = Describe(store->Entries());
    }
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(Describe(store->Entries()), expected);
    EXPECT_TRUE(std::isnan(store->GetFloat("Nan")));
    EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(PrefsFileTest, CreatesMissingFoldersAndTakesAnEmptyFileAsFresh) {
    const auto nested = dir_.Path() / "a" / "b";
    {
        auto store = PrefsStore::Open(nested);
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("Coins", 3);
    }
    EXPECT_EQ(PrefsStore::Open(nested)->GetInt("Coins"), 3);

    // SQLite takes a zero-length file for an empty database, so this is a fresh start and not
    // damage.
    PrefsTest::WriteBytes(dir_.File(), "");
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("Coins", 4);
    }
    EXPECT_EQ(Open()->GetInt("Coins"), 4);
    // The dot at the end of the pattern keeps settings.db itself and a settings.db-wal beside it
    // from matching; a file set aside under a longer name would match.
    EXPECT_EQ(PrefsTest::NamesWith(dir_.Path(), "settings.db."), std::vector<std::string>{});
    EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(PrefsFileTest, RowsThatCannotBeValuesAreSkipped) {
    // Opening and closing a store once creates the prefs table that the raw inserts need.
    Open().reset();
    struct Row {
        const char* sql; // key, kind, value as SQL literals
        bool loads;
    };
    // The integer limits stand next to values one step outside them. 1099511627776 is 2^40, whose
    // low 32 bits are zero, so a plain cast would load it as 0 instead of skipping it. The stored
    // type must fit the kind as well: a whole number 3 under the float kind is skipped.
    const Row rows[] = {
        {"'IntMax', 0, 2147483647", true},
        {"'IntMin', 0, -2147483648", true},
        {"'IntAbove', 0, 2147483648", false},
        {"'IntBelow', 0, -2147483649", false},
        {"'IntHuge', 0, 1099511627776", false},
        {"'IntAsText', 0, '12'", false},
        {"'IntAsReal', 0, 1.5", false},
        {"'Float', 1, 0.25", true},
        {"'FloatAsInt', 1, 3", false},
        {"'FloatHuge', 1, 1e300", false},
        {"'String', 2, 'Levels'", true},
        {"'StringAsBlob', 2, x'00ff'", false},
        {"'KindUnknown', 7, 1", false},
        {"'KindAsText', 'int', 1", false},
        {"x'4b', 0, 1", false}, // a blob key
    };
    int skipped = 0;
    {
        // The block closes this connection before the store opens the file.
        RawDb raw(dir_.File());
        for (const Row& row : rows) {
            raw.Exec(std::string("INSERT INTO prefs(key, kind, value) VALUES(") + row.sql + ")");
            skipped += !row.loads;
        }
    }
    ClearLog();
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    // One error per skipped row: 15 rows with 4 that load give 11 errors here and 4 entries below.
    EXPECT_EQ(Errors(), skipped) << Dump();
    EXPECT_EQ(store->Entries().size(), std::size(rows) - skipped);
    EXPECT_EQ(store->GetInt("IntMax"), 2147483647);
    EXPECT_EQ(store->GetInt("IntMin"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetFloat("Float"), 0.25f);
    EXPECT_EQ(store->GetString("String"), "Levels");
    EXPECT_FALSE(store->HasKey("IntAbove"));

    store->SetInt("IntAbove", 5); // a skipped row is replaced by the next set
    store.reset();
    EXPECT_EQ(Open()->GetInt("IntAbove"), 5);
}

TEST_F(PrefsFileTest, AReadOnlyFolderRunsOnMemoryWithOneError) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    {
        auto store = Open();
        store->SetInt("Dollars", 700);
        store->SetString("CurrentScene", "City");
    }
    // Without write permission on the folder SQLite cannot create its log or journal beside the
    // database, although the file can still be read.
    std::filesystem::permissions(dir_.Path(), std::filesystem::perms(0555));
    ClearLog();
    {
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("Dollars"), 700);
        EXPECT_EQ(store->GetString("CurrentScene"), "City");
        store->SetInt("Dollars", 800);
        store->DeleteKey("CurrentScene");
        store->Sync();
        EXPECT_EQ(store->GetInt("Dollars"), 800);
    }
    // The one error belongs to the opening. The set, delete and sync that follow run on memory and
    // must add none.
    EXPECT_EQ(Errors(), 1) << Dump();
    std::filesystem::permissions(dir_.Path(), std::filesystem::perms(0755));
    // The 800 lived in memory and went away with that store, so the file still says 700.
    EXPECT_EQ(Open()->GetInt("Dollars"), 700);
}

TEST_F(PrefsFileTest, AReadOnlyFolderSaysItCannotReadTheLatestChanges) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    Open()->SetInt("Dollars", 700);
    // A crash left the latest change in the write-ahead log, not yet merged into the file.
    std::string db, wal;
    {
        RawDb raw(dir_.File());
        // Automatic checkpoints are off, so the update stays in the log and the main file keeps
        // 700.
        raw.Exec("PRAGMA wal_autocheckpoint=0");
        raw.Exec("UPDATE prefs SET value = 800 WHERE key = 'Dollars'");
        // Both files are read while the connection is open, because closing the last connection
        // merges the log and deletes it. Writing the copies back afterwards restores the state of
        // a crash.
        db = PrefsTest::ReadBytes(dir_.File());
        wal = PrefsTest::ReadBytes(dir_.File().string() + "-wal");
    }
    PrefsTest::WriteBytes(dir_.File(), db);
    PrefsTest::WriteBytes(dir_.File().string() + "-wal", wal);
    std::filesystem::permissions(dir_.Path(), std::filesystem::perms(0555));
    ClearLog();
    {
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("Dollars"), 700); // what the main file holds
    }
    ASSERT_EQ(Errors(), 1) << Dump();
    // The lookup takes the first captured line of any level, so the error must also be the first
    // thing logged.
    EXPECT_NE(lines_[0].text.find("without its write-ahead log"), std::string::npos) << Dump();
    std::filesystem::permissions(dir_.Path(), std::filesystem::perms(0755));
    // With write access back, SQLite replays the log and the 800 appears.
    EXPECT_EQ(Open()->GetInt("Dollars"), 800);
}

TEST_F(PrefsFileTest, AReadOnlyCopyReadsTheSavesAndNeverWritesThem) {
    EXPECT_TRUE(PrefsStore::OpenReadOnly(dir_.Path() / "none")->Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "none"));

    auto owner = Open();
    owner->SetInt("Dollars", 700); // still in the owner's log, not merged
    // The owner stays open here, so the reader has to find the 700 through the log of a live
    // connection.
    auto reader = PrefsStore::OpenReadOnly(dir_.Path());
    EXPECT_FALSE(reader->IsPersistent());
    EXPECT_EQ(reader->GetInt("Dollars"), 700);
    reader->SetInt("Dollars", 1);
    reader->SetInt("Coins", 5);
    reader->Sync();
    // A write by the owner after the reader's own sets and sync shows that the reader does not
    // block it.
    owner->SetInt("Gems", 2);
    reader.reset();
    owner.reset();

    auto store = Open();
    EXPECT_EQ(store->GetInt("Dollars"), 700);
    EXPECT_EQ(store->GetInt("Gems"), 2);
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(PrefsFileTest, AFailedWriteRunsOnMemoryWithOneError) {
    Open()->SetInt("Dollars", 4500);
    // The size limit and the ignored signal apply to a whole process, so they are confined to a
    // child. Its result travels back as an exit code, since assertions failing in the child would
    // not be recorded in the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit stands in for a full disk: writes past it fail with EFBIG.
        signal(SIGXFSZ, SIG_IGN);
        int errors = 0;
        Platform::Log::SetSink(
            [&](Platform::LogLevel level, std::string_view) { errors += level == Platform::LogLevel::Error; });
        bool ok = true;
        {
            auto store = PrefsStore::Open(dir_.Path());
            ok &= store->IsPersistent();
            // Set after the opening, so that the store starts out persistent. The 256 KiB string
            // then cannot fit under the 64 KiB limit.
            const rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            store->SetString("Big", std::string(256 * 1024, 'x'));
            ok &= !store->IsPersistent() && errors == 1;
            store->SetInt("Coins", 3);
            store->Sync();
            ok &= store->GetString("Big").size() == 256 * 1024 && store->GetInt("Coins") == 3;
        }
        // _exit runs no destructors of the fixture, so the child does not delete the folder the
        // parent still has to inspect. The child's store was already closed by the block above.
        _exit(ok && errors == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Dollars"), 4500);
    EXPECT_FALSE(store->HasKey("Big"));
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(PrefsFileTest, AFolderThatCannotExistRunsOnMemory) {
    // A regular file holds the name, so no folder can be created there.
    PrefsTest::WriteBytes(dir_.Path() / "taken", "a file, not a folder");
    auto store = PrefsStore::Open(dir_.Path() / "taken");
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("Coins", 1);
    EXPECT_EQ(store->GetInt("Coins"), 1);
    EXPECT_EQ(Errors(), 1) << Dump();
}

} // namespace
