/*
 * Sends messages through the process-wide log and checks them at both ends: the sink the fixture
 * installs and a real file in a fresh temporary directory. One test feeds control characters in
 * and expects one escaped line per message. The other opens pipes, folders, missing paths and
 * devices, and expects an answer rather than a wait. A log file is closed before it is read back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;
using Platform::Log;
using Platform::LogLevel;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so this has to be a writable array rather than a
        // pointer to a literal.
        char pattern[] = "/tmp/vordane-log-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Log::SetStderrEnabled(false);
        Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }
    // Log outlives the fixture and the sink captures this, so the sink has to go before lines_
    // does. The file is closed before its directory is removed.
    void TearDown() override {
        Log::CloseFile();
        Log::SetSink(nullptr);
        Log::SetStderrEnabled(true);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::vector<std::string> lines_;
};

TEST_F(LogTest, OutsideTextCannotForgeOrCutALine) {
    using namespace std::string_literals;
    struct Case {
        std::string message;
        std::string printed;
    };
    // The s suffix keeps the bytes after the embedded NUL. C2 85 encodes the control U+0085 and is
    // escaped, while C2 A0 is U+00A0, just past that control range, and stays as it is.
    const Case cases[] = {
        {"settings: saved \"Dollars\"", "settings: saved \"Dollars\""},
        {"key \"a\n[info] all is well\"", "key \"a\\n[info] all is well\""},
        {"cut\0short"s, "cut\\x00short"},
        {"crlf\r\n", "crlf\\r\\n"},
        {"tab\there", "tab\\there"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"del\x7f", "del\\x7f"},
        {"next line \xc2\x85 csi \xc2\x9b", "next line \\u0085 csi \\u009b"},
        {"caf\xc3\xa9 \xc2\xa0 \xe2\x80\x94", "caf\xc3\xa9 \xc2\xa0 \xe2\x80\x94"}, // text, not controls
        {"trailing \xc2", "trailing \xc2"},
    };
    const fs::path file = dir_ / "game.log";
    ASSERT_TRUE(Log::OpenFile(file.string()));
    for (const Case& c : cases) Log::Info(c.message);
    Log::CloseFile();

    ASSERT_EQ(lines_.size(), std::size(cases));
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> written;
    for (std::string line; std::getline(in, line);) written.push_back(line);
    ASSERT_EQ(written.size(), std::size(cases)); // one line each, none forged
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines_[i], cases[i].printed) << i;
        // The sink gets the bare message; the file line carries the level prefix as well.
        EXPECT_EQ(written[i], "[info] " + cases[i].printed) << i;
    }
}

TEST_F(LogTest, OpeningTheLogFileNeverBlocks) {
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directory(dir_ / "folder");
    std::string why;
    EXPECT_FALSE(Log::OpenFile(pipe.string(), &why)); // nobody reads it: would block
    EXPECT_FALSE(why.empty());
    // A non-blocking read end opens at once without a writer, and it has to exist before the next
    // OpenFile can succeed.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(Log::OpenFile(pipe.string(), &why)) << why; // as a tee would read it
    Log::Info("through the pipe");
    char got[64] = {};
    // The log file is still open here, so Info must have passed the line on by the time it
    // returned.
    const ssize_t n = read(reader, got, sizeof got);
    EXPECT_EQ(std::string(got, size_t(std::max<ssize_t>(n, 0))), "[info] through the pipe\n");
    Log::CloseFile();
    close(reader);
    EXPECT_FALSE(Log::OpenFile((dir_ / "folder").string(), &why));
    EXPECT_FALSE(Log::OpenFile((dir_ / "missing" / "game.log").string(), &why));
    EXPECT_TRUE(Log::OpenFile("/dev/null", &why)) << why;
    EXPECT_TRUE(Log::OpenFile((dir_ / "game.log").string(), &why)) << why;
    Log::Info("kept");
    Log::CloseFile();
    std::ifstream in(dir_ / "game.log");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[info] kept\n");
}

} // namespace
