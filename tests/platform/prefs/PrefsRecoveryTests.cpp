/*
 * Damages a store's database or its write-ahead log and checks that opening recovers. The expected
 * result is the same throughout: one error is logged, the bad file is kept byte for byte under a
 * new name, and a working store takes its place, with the old values if the database itself was
 * sound. One table of damage functions drives the main test, and the helpers before it edit
 * SQLite's log format so that a log can be valid in form and still harmful.
 */
#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

namespace fs = std::filesystem;
using Platform::PrefsStore;
using PrefsTest::RawDb;

// Crash snapshot of a store's folder: main file and log as they are while a connection has a commit
// in the log that is not yet checkpointed.
struct Snapshot {
    std::string db;
    std::string wal;
};
// The strings of the result are filled before raw is destroyed. Its closing would otherwise merge
// the commit into the main file and remove the log.
Snapshot SnapshotWithUncheckpointedCommit(const fs::path& file, const std::string& updateSql) {
    RawDb raw(file);
    raw.Exec("PRAGMA wal_autocheckpoint=0");
    raw.Exec(updateSql);
    return {PrefsTest::ReadBytes(file), PrefsTest::ReadBytes(file.string() + "-wal")};
}

// Reads a big-endian number: bytes 00 00 10 00 give 4096. The cast through uint8_t keeps bytes
// above 0x7f from turning into negative values.
std::uint32_t Get32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}

// Damages the page image of the log's first frame and rewrites the checksums of every frame, so the log
// is well-formed and SQLite replays it: the damage shows only once applied.
void CorruptFirstWalFrame(std::string& wal) {
    // The header of the log gives the page size at offset 8, and the lowest bit of its first word
    // gives the byte order in which checksums read their data. The checksums themselves are stored
    // big-endian either way.
    const std::uint32_t pageSize = Get32(wal, 8);
    const bool bigEndian = Get32(wal, 0) & 1;
    const auto word = [&](std::size_t at) {
        const std::uint32_t v = Get32(wal, at);
        return bigEndian ? v : __builtin_bswap32(v);
    };
    // The first page image starts after the 32-byte log header and the 24-byte frame header. The
    // damage has to come before the loop, which sums the damaged bytes.
    std::memset(&wal[32 + 24], 0x5a, 64); // page header and cell pointers of the first frame's page
    // The running sums start from the header's checksum and are carried from frame to frame, so a
    // change in the first frame alters the checksums of all later ones.
    std::uint32_t s0 = Get32(wal, 24), s1 = Get32(wal, 28);
    // With 4096-byte pages the frames start at 32, 4152, 8272 and so on. An incomplete frame at
    // the end is left alone.
    for (std::size_t frame = 32; frame + 24 + pageSize <= wal.size(); frame += 24 + pageSize) {
        const auto sum = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; i += 8) {
                s0 += word(i) + s1;
                s1 += word(i + 4) + s0;
            }
        };
        // The sum covers the first 8 bytes of the frame header and the page, leaving out the salts
        // and the checksum fields, which are rewritten just after.
        sum(frame, frame + 8);
        sum(frame + 24, frame + 24 + pageSize);
        Put32(wal, frame + 16, s0);
        Put32(wal, frame + 20, s1);
    }
}

class PrefsRecoveryTest : public PrefsTest::LogCapture {
protected:
    PrefsTest::TempDir dir_;
};

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& file)> damage;
    // Appended to the database path: an empty suffix means the main file, "-wal" its log.
    const char* damagedSuffix; // which file is bad and must be set aside unchanged
    const char* tag;
    bool keepsValues; // the database itself was sound
    // Zero still makes a store holding Dollars, while -1 leaves the folder empty until the damage
    // is done. 300 rows of 200 characters fill about 60,000 bytes, enough to spread over many
    // pages.
    int goodRows;     // filler rows of the sound store made first, beside Dollars = 4500; -1: none
};

TEST_F(PrefsRecoveryTest, DamagedFilesAreSetAsideAndAFreshStoreWorks) {
    const DamageCase cases[] = {
        {"garbage bytes", [](auto&, const fs::path& file) { PrefsTest::WriteBytes(file, std::string(3000, '\x9c')); },
         "", "corrupt", false, -1},
        {"truncated database", [](auto&, const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }, "",
         "corrupt", false, 300},
        {"corrupt page",
         [](auto&, const fs::path& file) {
             // The first 4096 bytes stay as they were, so the file header is still SQLite's and
             // the damage lies behind it.
             std::string bytes = PrefsTest::ReadBytes(file);
             std::memset(&bytes[4096], 0xa5, 4096); // page 2, the settings table's root
             PrefsTest::WriteBytes(file, bytes);
         },
         "", "corrupt", false, 300},
        {"wrong columns",
         [](auto&, const fs::path& file) { RawDb(file).Exec("CREATE TABLE prefs(name TEXT, data BLOB)"); }, "",
         "corrupt", false, -1},
        {"someone else's tables",
         [](auto&, const fs::path& file) { RawDb(file).Exec("CREATE TABLE scores(player TEXT, points INTEGER)"); }, "",
         "corrupt", false, -1},
        {"garbage log",
         [](auto&, const fs::path& file) { PrefsTest::WriteBytes(file.string() + "-wal", std::string(8192, '\x33')); },
         "-wal", "stray", true, 0},
        {"log of a database with other pages",
         [](const fs::path& folder, const fs::path& file) {
             // This connection must stay open until the copy is made, as closing it would delete
             // its log. The page size comes first because SQLite cannot change it once in WAL
             // mode.
             RawDb other(folder / "other.db");
             other.Exec("PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                        "CREATE TABLE t(x); INSERT INTO t VALUES(1)");
             fs::copy_file(folder / "other.db-wal", file.string() + "-wal");
         },
         "-wal", "stray", true, 0},
        {"log without its database",
         [](const fs::path& folder, const fs::path& file) {
             RawDb other(folder / "other.db");
             other.Exec(
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE t(x); INSERT INTO t VALUES(1)");
             fs::copy_file(folder / "other.db-wal", file.string() + "-wal");
         },
         "-wal", "stray", false, -1},
        {"log that damages the database",
         [](auto&, const fs::path& file) {
             // The snapshot function has closed its connection by the time it returns, so both
             // files are written back below to bring the unmerged commit into place.
             Snapshot snap = SnapshotWithUncheckpointedCommit(file, "UPDATE prefs SET value = 9 WHERE key = 'Filler0'");
             CorruptFirstWalFrame(snap.wal);
             PrefsTest::WriteBytes(file, snap.db);
             PrefsTest::WriteBytes(file.string() + "-wal", snap.wal);
         },
         "-wal", "stray", true, 3},
    };

    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps the files set aside by one case out of the search of the next.
        PrefsTest::TempDir dir;
        const fs::path file = dir.File();
        if (c.goodRows >= 0) {
            auto store = PrefsStore::Open(dir.Path());
            store->SetInt("Dollars", 4500);
            for (int i = 0; i < c.goodRows; ++i) store->SetString("Filler" + std::to_string(i), std::string(200, 'f'));
        }
        c.damage(dir.Path(), file);
        // Read before the opening, which moves the file away.
        const std::string damaged = PrefsTest::ReadBytes(file.string() + c.damagedSuffix);
        ClearLog();
        {
            auto store = PrefsStore::Open(dir.Path());
            EXPECT_TRUE(store->IsPersistent()) << Dump();
            EXPECT_EQ(Errors(), 1) << Dump();
            EXPECT_EQ(store->GetInt("Dollars", -1), c.keepsValues ? 4500 : -1);
            if (!c.keepsValues) {
                EXPECT_TRUE(store->Entries().empty());
            }
            store->SetInt("Coins", 9);
        }
        const auto aside = PrefsTest::NamesWith(dir.Path(), std::string("settings.db.") + c.tag + "-");
        // The tag can match the database and its companions at once. For a damaged log the name
        // ending in -wal is wanted, otherwise the one with neither -wal nor -shm.
        const auto match = std::find_if(aside.begin(), aside.end(), [&](const std::string& name) {
            const bool isLog = name.ends_with("-wal"), isShm = name.ends_with("-shm");
            return *c.damagedSuffix ? isLog : !isLog && !isShm;
        });
        ASSERT_NE(match, aside.end()) << Dump();
        EXPECT_EQ(PrefsTest::ReadBytes(dir.Path() / *match), damaged) << "set aside unchanged";

        ClearLog();
        // A second opening must find nothing left to repair and the value written after the
        // recovery.
        auto reopened = PrefsStore::Open(dir.Path());
        EXPECT_EQ(reopened->GetInt("Coins"), 9);
        EXPECT_EQ(Errors(), 0) << Dump();
    }
}

TEST_F(PrefsRecoveryTest, SetAsideNamesNeverReplaceEarlierOnes) {
    for (int i = 0; i < 3; ++i) {
        // Overwrites the fresh store left by the previous round, with different text each time.
        // The rounds follow at once, so the new names must differ even when made in quick
        // succession.
        PrefsTest::WriteBytes(dir_.File(), "not a database " + std::to_string(i) + std::string(600, '.'));
        PrefsStore::Open(dir_.Path()).reset();
    }
    EXPECT_EQ(PrefsTest::NamesWith(dir_.Path(), "settings.db.corrupt-").size(), 3u);
    EXPECT_EQ(Errors(), 3) << Dump();
}

} // namespace
