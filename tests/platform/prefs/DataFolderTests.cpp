/*
 * Checks how the data folder is picked from the environment and how a folder's lock admits one
 * holder at a time. The first test sets both variables for each row through guards that restore
 * them. The second takes, moves and releases a lock, then puts a pipe and a link in its file's
 * place.
 */
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderLock.h"

#include "PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was unset, which the destructor must tell apart from one set to an
    // empty string.
    std::optional<std::string> old_;
};

TEST(DataFolderTest, FollowsXdgDataHomeThenHomeThenTheWorkingFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/vordane"},
        {"relative/data", "/home/p", "/home/p/.local/share/vordane"},
        {"", "/home/p", "/home/p/.local/share/vordane"},
        {nullptr, "/home/p", "/home/p/.local/share/vordane"},
        {nullptr, "", "./vordane-data"},
        {nullptr, nullptr, "./vordane-data"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Platform::DefaultDataFolder().string(), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolderLockTest, OneHolderAtATimeAndNothingOddIsWaitedOn) {
    using Platform::DataFolderLock;
    using State = DataFolderLock::State;
    PrefsTest::TempDir dir;
    const auto folder = dir.Path() / "saves";
    {
        DataFolderLock first = DataFolderLock::Acquire(folder); // creates the folder
        EXPECT_EQ(first.GetState(), State::Held) << first.Problem();
        // Both attempts come from this one process, so the lock must conflict within it too, which
        // classic fcntl record locks would not.
        EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), State::HeldElsewhere);
        const DataFolderLock moved = std::move(first);
        EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), State::HeldElsewhere); // a move keeps it
    }
    // The moved-to lock ended with the block above, and this temporary lets go at the end of the
    // statement.
    EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), State::Held);

    // A pipe or a link in the lock file's place is not opened through; saving goes on unguarded.
    std::filesystem::remove(folder / "settings.lock");
    // A plain one-way open of a pipe waits for its other end, so it could hang the test.
    ASSERT_EQ(mkfifo((folder / "settings.lock").c_str(), 0644), 0);
    const DataFolderLock pipe = DataFolderLock::Acquire(folder);
    EXPECT_EQ(pipe.GetState(), State::Unavailable);
    EXPECT_NE(pipe.Problem().find("settings.lock"), std::string::npos) << pipe.Problem();
    std::filesystem::remove(folder / "settings.lock");
    std::filesystem::create_symlink(dir.Path() / "elsewhere", folder / "settings.lock");
    EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), State::Unavailable);
    // The link dangles, so an open that followed it and created the file would leave this target
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "elsewhere"));
}

} // namespace
