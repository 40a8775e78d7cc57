#pragma once
// The analytics stand-in: each event becomes one JSON object on its own line, appended to
// analytics.jsonl in the given folder:
//   {"time":"2026-01-01T12:00:00.000","event":"LevelCompleted","params":{"level_number":"5"}}
// Nothing is sent anywhere. Each event starts on a line of its own, also in a file left ending inside
// a line (it is closed first, so its damage stays on its own line). Past the size cap the file is renamed analytics.1.jsonl (replacing the
// previous one) and a new file begins, so at most two caps of disk are used. The API key is a
// setting that never reaches the file or the log. Only a regular file is written: a named pipe, a
// directory, a device or a symbolic link in the file's place is refused with one error line, and the
// reporter then stays quiet. Thread-safe; a write is one small append, done in the call.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/DateTime.h"

namespace Platform::Analytics {

struct AnalyticsSettings {
    bool enabled = true;           // off: nothing is written and no file is made
    std::filesystem::path folder;  // made if missing
    std::string apiKey;            // identifies the game to a dashboard; kept in memory only
    std::uintmax_t maxFileBytes = 1024 * 1024;
};

// Parameter names and values, in the order given.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsReporter {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    static constexpr std::string_view RotatedFileName = "analytics.1.jsonl";

    // Without a wall clock the system's local time stamps the events. The clock must outlive it.
    explicit AnalyticsReporter(AnalyticsSettings settings, const WallClock* wallClock = nullptr);
    AnalyticsReporter(const AnalyticsReporter&) = delete;
    AnalyticsReporter& operator=(const AnalyticsReporter&) = delete;
    ~AnalyticsReporter();

    // True when the line was written. False when off, or when the file cannot be used.
    bool LogEvent(std::string_view name, const EventParameters& parameters = {});

    bool Enabled() const { return settings_.enabled; }
    bool HasApiKey() const { return !settings_.apiKey.empty(); }
    std::filesystem::path FilePath() const { return settings_.folder / FileName; }
    std::filesystem::path RotatedFilePath() const { return settings_.folder / RotatedFileName; }
    // The line LogEvent would write, without its newline.
    std::string FormatLine(std::string_view name, const EventParameters& parameters) const;

private:
    bool EnsureOpen();
    bool Rotate();
    void Fail(const std::string& why);
    void Close();

    AnalyticsSettings settings_;
    const WallClock* wallClock_;
    SystemWallClock systemClock_;
    std::mutex mutex_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    bool lineOpen_ = false; // the file ends inside a line: the next event starts with a newline
    bool failed_ = false;   // one error line, then quiet
};

} // namespace Platform::Analytics
