// The settings store under faults from outside: processes killed mid-write, another program holding
// the file's lock, things that are not files where the settings belong.
#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Platform::PrefsStore;

class PrefsFaultTest : public PrefsTest::LogCapture {
protected:
    std::unique_ptr<PrefsStore> Open() { return PrefsStore::Open(dir_.Path()); }
    int Lines(Platform::LogLevel level, std::string_view part) const {
        int n = 0;
        for (const auto& line : lines_) n += line.level == level && line.text.find(part) != std::string::npos;
        return n;
    }

    PrefsTest::TempDir dir_;
};

TEST_F(PrefsFaultTest, ProcessesKilledAtRandomMomentsLoseNothingTheyHadSet) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 15000); // some kills land while the store opens
    int last = 0;      // the highest value any child reported as set
    int slots[8] = {}; // the same for each slot
    for (int trial = 0; trial < 30; ++trial) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto store = PrefsStore::Open(dir_.Path());
            // Each trial goes on from what the last one left, so a lost value shows as a step back.
            for (int i = store->GetInt("Counter") + 1;; ++i) {
                store->SetInt("Counter", i);
                store->SetString("Slot" + std::to_string(i % 8), std::to_string(i));
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        // Everything in the pipe was reported after both sets had returned.
        int value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) last = slots[value % 8] = value;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        ClearLog();
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent()) << "trial " << trial << "\n" << Dump();
        ASSERT_GE(store->GetInt("Counter"), last) << "trial " << trial;
        for (int slot = 0; slot < 8; ++slot) {
            const int saved = std::stoi(store->GetString("Slot" + std::to_string(slot), "0"));
            ASSERT_GE(saved, slots[slot]) << "trial " << trial << ", slot " << slot;
        }
        // The log left by the kill is the file's own: nothing set aside.
        ASSERT_EQ(Errors(), 0) << "trial " << trial << "\n" << Dump();
    }
    EXPECT_GT(last, 30); // most trials got past opening
}

// Another process holding the file's write lock (as a backup tool or a database browser would).
class ForeignLock {
public:
    ForeignLock(const fs::path& file, std::chrono::milliseconds hold) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            try {
                PrefsTest::RawDb raw(file);
                raw.Exec("BEGIN IMMEDIATE");
                const char held = 1;
                if (write(fds[1], &held, 1) != 1) _exit(1);
                std::this_thread::sleep_for(hold);
                raw.Exec("COMMIT");
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        close(fds[1]);
        char held = 0;
        held_ = pid_ > 0 && read(fds[0], &held, 1) == 1;
        close(fds[0]);
    }
    ~ForeignLock() { Released(); }

    bool Held() const { return held_; }
    // True once the other process has committed and gone.
    bool Released() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = 0;
        return true;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST_F(PrefsFaultTest, ALockHeldByAnotherProcessDelaysSavingButLosesNothing) {
    using namespace std::chrono_literals;
    struct Case {
        std::chrono::milliseconds hold;
        bool quitWhileLocked; // the store is closed before the lock is let go
    };
    for (const Case c : {Case{300ms, false}, Case{3000ms, false}, Case{300ms, true}}) {
        SCOPED_TRACE(std::to_string(c.hold.count()) + " ms" + (c.quitWhileLocked ? ", closed while locked" : ""));
        PrefsTest::TempDir dir;
        PrefsStore::Open(dir.Path())->SetInt("Clicks", 0);
        ClearLog();
        int clicks = 0;
        {
            ForeignLock lock(dir.File(), c.hold);
            ASSERT_TRUE(lock.Held());
            auto store = PrefsStore::Open(dir.Path()); // opening reads: the lock does not stop it
            ASSERT_TRUE(store->IsPersistent()) << Dump();
            const auto click = [&] {
                ++clicks;
                store->SetInt("Clicks", clicks);
                store->SetString("Click" + std::to_string(clicks % 40), std::to_string(clicks));
                if (clicks % 7 == 0) store->DeleteKey("Click" + std::to_string((clicks + 20) % 40));
            };
            if (c.quitWhileLocked) {
                for (int i = 0; i < 100; ++i) click();
            } else {
                while (!lock.Released()) {
                    click();
                    if (clicks % 200 == 0) store->Sync(); // as the app's periodic sync would
                    std::this_thread::sleep_for(1ms);
                }
                for (int i = 0; i < 20; ++i) click();
                store->Sync();
                EXPECT_EQ(store->PendingWrites(), 0u);
                EXPECT_FALSE(store->HasUnsyncedWrites());
            }
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_GT(clicks, 50);
        }
        EXPECT_EQ(Lines(Platform::LogLevel::Warning, "saving is delayed"), 1) << Dump();
        EXPECT_EQ(Lines(Platform::LogLevel::Info, "saving has caught up"), 1) << Dump();
        EXPECT_EQ(Errors(), 0) << Dump();

        // What the player set is what a restart finds.
        auto reopened = PrefsStore::Open(dir.Path());
        EXPECT_EQ(reopened->GetInt("Clicks"), clicks);
        for (int slot = 0; slot < 40; ++slot) {
            int expected = clicks - ((clicks - slot) % 40 + 40) % 40;
            // Deleted when a later click's delete hit it.
            bool deleted = false;
            for (int k = expected; k <= clicks; ++k) deleted |= k % 7 == 0 && (k + 20) % 40 == slot;
            const std::string key = "Click" + std::to_string(slot);
            if (deleted) {
                EXPECT_FALSE(reopened->HasKey(key)) << key;
            } else {
                EXPECT_EQ(reopened->GetString(key), std::to_string(expected)) << key;
            }
        }
    }
}

TEST_F(PrefsFaultTest, ATransactionCommittedOnABusyFileWaitsAndIsSavedWhole) {
    using namespace std::chrono_literals;
    PrefsStore::Open(dir_.Path())->SetInt("Dollars", 1000);
    ClearLog();
    {
        ForeignLock lock(dir_.File(), 600ms);
        ASSERT_TRUE(lock.Held());
        auto store = Open();
        const std::uint64_t writes = store->CommittedWrites();
        EXPECT_TRUE(store->Apply([](PrefsStore& s) {
            s.SetInt("Dollars", 700);
            s.SetInt("Car2", 1);
            s.SetString("Look2", "red");
        }));
        EXPECT_EQ(store->PendingWrites(), 3u);
        store->SetInt("Coins", 4); // joins the waiting ones
        // Nothing of it is in the file while it waits.
        EXPECT_EQ(PrefsStore::OpenReadOnly(dir_.Path())->DumpJson(), R"({"Dollars": {"int": 1000}})");
        {
            // Changes of a transaction still open are not the file's yet: a sync retrying the
            // waiting ones writes what was last committed.
            PrefsStore::Transaction open(*store);
            store->SetInt("Dollars", 1);
            while (!lock.Released()) std::this_thread::sleep_for(10ms);
            store->Sync();
            EXPECT_EQ(store->PendingWrites(), 0u);
        }
        EXPECT_EQ(store->GetInt("Dollars"), 700);
        EXPECT_EQ(store->CommittedWrites(), writes + 1) << "the waiting changes went in one commit";
    }
    EXPECT_EQ(Open()->DumpJson(),
              R"({"Car2": {"int": 1}, "Coins": {"int": 4}, "Dollars": {"int": 700}, "Look2": {"string": "red"}})");
    EXPECT_EQ(Lines(Platform::LogLevel::Warning, "saving is delayed"), 1) << Dump();
    EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(PrefsFaultTest, ThingsThatAreNotFilesAreSetAsideWithoutBlocking) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder, const fs::path& file)> make;
        bool keepsValues; // only a file beside the database was odd
    };
    const auto fifo = [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0) << at; };
    const Case cases[] = {
        {"named pipe", [&](auto&, const fs::path& file) { fifo(file); }, false},
        {"directory", [](auto&, const fs::path& file) { fs::create_directory(file); }, false},
        {"symbolic link to a named pipe",
         [&](const fs::path& folder, const fs::path& file) {
             fifo(folder / "pipe");
             fs::create_symlink(folder / "pipe", file);
         },
         false},
        {"symbolic link to /dev/zero", [](auto&, const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         false},
        {"oversized garbage",
         [](auto&, const fs::path& file) {
             PrefsTest::WriteBytes(file, std::string(100, '\x7f'));
             fs::resize_file(file, std::uintmax_t(2) << 30); // sparse
         },
         false},
        {"named pipe as the log", [&](auto&, const fs::path& file) { fifo(file.string() + "-wal"); }, true},
        {"directory as the shared memory",
         [](auto&, const fs::path& file) { fs::create_directory(file.string() + "-shm"); }, true},
        {"named pipe as the journal", [&](auto&, const fs::path& file) { fifo(file.string() + "-journal"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsTest::TempDir dir;
        if (c.keepsValues) PrefsStore::Open(dir.Path())->SetInt("Dollars", 4500);
        c.make(dir.Path(), dir.File());
        ClearLog();
        // A second copy of the game only reads, and must not block either.
        EXPECT_EQ(PrefsStore::OpenReadOnly(dir.Path())->GetInt("Dollars", -1), c.keepsValues ? 4500 : -1);
        ClearLog();
        {
            auto store = PrefsStore::Open(dir.Path());
            EXPECT_TRUE(store->IsPersistent()) << Dump();
            EXPECT_EQ(Errors(), 1) << Dump();
            EXPECT_EQ(store->GetInt("Dollars", -1), c.keepsValues ? 4500 : -1);
            store->SetInt("Coins", 9);
        }
        const auto aside =
            PrefsTest::NamesWith(dir.Path(), c.keepsValues ? "settings.db.stray-" : "settings.db.corrupt-");
        EXPECT_EQ(aside.size(), 1u) << Dump();
        ClearLog();
        EXPECT_EQ(PrefsStore::Open(dir.Path())->GetInt("Coins"), 9);
        EXPECT_EQ(Errors(), 0) << Dump();
    }
}

TEST_F(PrefsFaultTest, APathTooLongForSqliteSaysSo) {
    fs::path folder = dir_.Path();
    while (folder.string().size() < 600) folder /= std::string(100, 'd');
    auto store = PrefsStore::Open(folder);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("Coins", 1);
    EXPECT_EQ(store->GetInt("Coins"), 1);
    EXPECT_EQ(Errors(), 1) << Dump();
    EXPECT_EQ(Lines(Platform::LogLevel::Error, "bytes long"), 1) << Dump();
}

} // namespace
