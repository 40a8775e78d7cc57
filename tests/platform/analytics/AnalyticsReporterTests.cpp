// The local analytics reporter: lines that read back as JSON, the one rotation at the size cap, the
// off switch, a key that never leaves memory, and hostile files in the file's place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsReporter.h"
#include "support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;
using namespace Platform::Analytics;

// Runs an AnalyticsReporter against real files in a throwaway folder and checks what ends up on
// disk. Tests log events, then read analytics.jsonl back as parsed JSON or as raw bytes, and some
// capture the log as well to see what was reported there. A manual clock fixes the time where
// stamps or line lengths are compared. TempFolder makes its folder on construction and deletes it
// with its contents on destruction; the tests declare it ahead of the reporter, so the reporter is
// destroyed first.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vordane-analytics-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // mutable buffer.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempFolder() {
        // The overload taking an error code reports a failed delete there instead of throwing,
        // which would end the process from a destructor.
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// Parsing throws on a blank or broken line, which fails the calling test. A file that cannot be
// opened gives no lines, so callers check the count too.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

constexpr const char* Key = "K3Y9TESTQ2W7ZX5VB8NM";

TEST(AnalyticsReporter, WritesOneJsonObjectPerEvent) {
    TempFolder folder;
    // The last field is milliseconds: 89 shows as .089, and the 1.5 s advance below takes 07.089
    // to 08.589.
    ManualWallClock clock({2026, 3, 4, 5, 6, 7, 89});
    TestSupport::LogCapture log;
    {
        // The data folder does not exist yet, so the reporter has to create it.
        AnalyticsReporter reporter({true, folder.path / "data", Key}, &clock);
        EXPECT_TRUE(reporter.LogEvent("ItemViewed", {{"item_id", "0"}, {"item_name", "Drive"}}));
        clock.AdvanceSeconds(1.5);
        // Text that breaks a line or a string if written as it stands.
        EXPECT_TRUE(reporter.LogEvent("Odd \"name\"", {{"quote\"key", "back\\slash\nnew line\t\x01 caf\xc3\xa9"}}));
        EXPECT_TRUE(reporter.LogEvent("NoParameters"));
    }
    const auto lines = ReadLines(folder.path / "data" / "analytics.jsonl");
    // Guards the indexing below, and also the search for the key, which would find nothing in a
    // missing file.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "ItemViewed");
    EXPECT_EQ(lines[0]["time"], "2026-03-04T05:06:07.089");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"item_id", "0"}, {"item_name", "Drive"}}));
    EXPECT_EQ(lines[1]["event"], "Odd \"name\"");
    EXPECT_EQ(lines[1]["time"], "2026-03-04T05:06:08.589");
    EXPECT_EQ(lines[1]["params"]["quote\"key"], "back\\slash\nnew line\t\x01 caf\xc3\xa9");
    EXPECT_TRUE(lines[2]["params"].empty());

    // The key is a setting: never in the file, never in the log, which says only that one is set.
    EXPECT_EQ(ReadAll(folder.path / "data" / "analytics.jsonl").find(Key), std::string::npos);
    bool saidSet = false;
    for (const auto& [level, text] : log.lines) {
        EXPECT_EQ(text.find(Key), std::string::npos) << text;
        saidSet |= text.find("API key set") != std::string::npos;
    }
    EXPECT_TRUE(saidSet);
}

TEST(AnalyticsReporter, RotatesOnceAtTheCap) {
    TempFolder folder;
    ManualWallClock clock;
    AnalyticsSettings settings{true, folder.path, "", 400};
    AnalyticsReporter reporter(settings, &clock);
    // The added byte is the newline, which FormatLine leaves out. Two-digit numbers and a clock
    // that stands still keep the lines equally long.
    const size_t lineBytes = reporter.FormatLine("Event", {{"n", "00"}}).size() + 1;
    const int count = 30; // several caps' worth
    for (int i = 0; i < count; ++i) {
        char n[12]; // room for any int, so the optimiser sees no truncation
        std::snprintf(n, sizeof n, "%02d", i);
        ASSERT_TRUE(reporter.LogEvent("Event", {{"n", n}}));
    }
    const auto current = ReadLines(reporter.FilePath());
    const auto rotated = ReadLines(reporter.RotatedFilePath());
    // Whole lines only: if a line took 71 bytes, 400 / 71 would give 5 lines, or 355 bytes. Thirty
    // events would then leave 25 to 29 in the current file and 20 to 24 in the rotated one.
    const size_t perFile = 400 / lineBytes;
    EXPECT_LE(fs::file_size(reporter.FilePath()), 400u);
    EXPECT_EQ(fs::file_size(reporter.RotatedFilePath()), perFile * lineBytes);
    ASSERT_FALSE(current.empty());
    ASSERT_EQ(rotated.size(), perFile);
    // The newest events are in the current file, the ones just before them in the rotated one; no
    // third file is kept.
    EXPECT_EQ(current.back()["params"]["n"], "29");
    const int firstCurrent = std::stoi(current.front()["params"]["n"].get<std::string>());
    EXPECT_EQ(std::stoi(rotated.back()["params"]["n"].get<std::string>()), firstCurrent - 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 2);
}

TEST(AnalyticsReporter, EachEventStartsOnItsOwnLineWhateverTheFileEndsWith) {
    struct Case {
        const char* what;
        std::string before; // the file as found
        size_t keptLines;   // lines of it that stay as they were
    };
    // A cut line counts as kept, since the reporter ends it with a newline and starts its event on
    // the next. The garbage's length of 12 takes in the literal's closing NUL.
    const Case cases[] = {
        {"empty", "", 0},
        {"whole lines", "{\"event\":\"Old\"}\n", 1},
        {"a line cut short", "{\"event\":\"Old\"}\n{\"time\":\"2026-01-0", 2},
        {"garbage without a newline", std::string("\x01\x7f\xff garbage", 12), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the reporter opens the file.
        std::ofstream(folder.path / "analytics.jsonl", std::ios::binary) << c.before;
        {
            AnalyticsReporter reporter({true, folder.path, ""});
            ASSERT_TRUE(reporter.LogEvent("First"));
            ASSERT_TRUE(reporter.LogEvent("Second"));
        }
        // Reopened: the file now ends properly, so no empty line is added.
        ASSERT_TRUE(AnalyticsReporter({true, folder.path, ""}).LogEvent("Third"));
        std::ifstream in(folder.path / "analytics.jsonl", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.keptLines + 3);
        // What was there before stays byte for byte, even when it is not valid JSON.
        EXPECT_EQ(ReadAll(folder.path / "analytics.jsonl").substr(0, c.before.size()), c.before);
        const char* names[] = {"First", "Second", "Third"};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(nlohmann::json::parse(lines[c.keptLines + i])["event"], names[i]) << lines[c.keptLines + i];
        }
    }
}

TEST(AnalyticsReporter, OffWritesNothing) {
    TempFolder folder;
    AnalyticsReporter reporter({false, folder.path / "data", Key});
    EXPECT_FALSE(reporter.LogEvent("ItemViewed", {{"item_id", "0"}}));
    // Being off also means that the folder is not created.
    EXPECT_FALSE(fs::exists(folder.path / "data"));
}

TEST(AnalyticsReporter, RefusesWhatIsNotARegularFileWithOneErrorLine) {
    struct Case {
        const char* what;
        const char* said;
        // Returns void because ASSERT_EQ, used in the pipe's case, can only return from a void
        // function.
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"named pipe", "named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"directory", "directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"symbolic link", "symbolic link", [](const fs::path& p) {
             // The link points to an ordinary empty file, so the refusal has to come from the link
             // itself.
             std::ofstream(p.string() + ".real") << "";
             fs::create_symlink(p.string() + ".real", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.make(folder.path / "analytics.jsonl");
        TestSupport::LogCapture log;
        AnalyticsReporter reporter({true, folder.path, Key});
        EXPECT_FALSE(reporter.LogEvent("A"));
        EXPECT_FALSE(reporter.LogEvent("B"));
        // Two events are refused but only one error is logged, so a bad file does not fill the
        // log.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        for (const auto& [level, text] : log.lines) {
            if (level == LogLevel::Error) {
                EXPECT_NE(text.find(c.said), std::string::npos) << text;
            }
        }
    }
}

TEST(AnalyticsReporter, RefusesANamedPipeThatHasAReader) {
    TempFolder folder;
    const fs::path pipe = folder.path / "analytics.jsonl";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // Non-blocking, or the open would wait for a writer. With a reader present, a non-blocking
    // open for writing would succeed instead of failing with ENXIO, so the reporter has to notice
    // the pipe by its type.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    TestSupport::LogCapture log;
    AnalyticsReporter reporter({true, folder.path, ""});
    EXPECT_FALSE(reporter.LogEvent("A"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    char buffer[64];
    // Read gives 0 when no writer has the pipe open and -1 when one does but has sent nothing; a
    // single byte written would make it positive.
    EXPECT_LE(read(reader, buffer, sizeof buffer), 0); // nothing reached the pipe
    close(reader);
}

} // namespace
