/*
 * Appends analytics events as JSON lines to a local file that is opened on the first event, not at
 * construction. LogEvent formats the line, then takes the mutex and runs the file steps in order:
 * open if needed, rotate if the line would pass the cap, close a damaged line, write. The
 * descriptor, its size and the open-line flag describe the same file and are set together on
 * opening. A failure in any file step goes through Fail, which ends recording for the life of the
 * object.
 */
#include "platform/analytics/AnalyticsReporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace Platform::Analytics {
namespace {

// Carries no zone suffix; the 23 characters of 2026-01-01T12:00:00.000 fit the buffer with room
// for the terminator.
std::string IsoTime(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return text;
}

const char* KindOf(mode_t mode) {
    return S_ISDIR(mode)    ? "a directory"
           : S_ISFIFO(mode) ? "a named pipe"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
           : S_ISLNK(mode)  ? "a symbolic link"
                            : "not a regular file";
}

// Whether the regular file open at fd ends in a newline (or is empty). Read through a second
// descriptor, as the first one only writes; when that cannot be done, false: an empty line costs a
// reader nothing, an event glued onto a damaged line is lost.
bool EndsWithNewline(const std::filesystem::path& path, const struct stat& written) {
    // Also keeps the offset below, size minus one, from going negative.
    if (written.st_size == 0) return true;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    char last = 0;
    // The path may name another file by now, so device and inode must match the descriptor being
    // written.
    const bool same = fstat(fd, &info) == 0 && info.st_dev == written.st_dev && info.st_ino == written.st_ino;
    const bool read = same && pread(fd, &last, 1, written.st_size - 1) == 1;
    close(fd);
    return read && last == '\n';
}

} // namespace

AnalyticsReporter::AnalyticsReporter(AnalyticsSettings settings, const WallClock* wallClock)
    : settings_(std::move(settings)), wallClock_(wallClock ? wallClock : &systemClock_) {
    if (!settings_.enabled) {
        Log::Info("Analytics: off");
        return;
    }
    Log::Info(std::string("Analytics: local reporter in ") + settings_.folder.string() +
              (HasApiKey() ? ", API key set" : ", no API key"));
}

AnalyticsReporter::~AnalyticsReporter() { Close(); }

// Resetting to -1 makes a second call harmless and lets EnsureOpen open again, as Rotate needs.
void AnalyticsReporter::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void AnalyticsReporter::Fail(const std::string& why) {
    Close();
    failed_ = true;
    Log::Error("Analytics: " + why + "; events are not recorded");
}

bool AnalyticsReporter::EnsureOpen() {
    if (fd_ >= 0) return true;
    if (failed_) return false;
    std::error_code error;
    std::filesystem::create_directories(settings_.folder, error);
    const std::filesystem::path path = FilePath();
    // Not blocking: a named pipe put in the file's place must not stall the game; not following a
    // link: the events go to our own file only.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        // Saved first, because lstat may overwrite errno.
        const int why = errno;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            Fail("cannot write " + path.string() + ": it is " + KindOf(info.st_mode));
        } else {
            Fail("cannot open " + path.string() + ": " + std::strerror(why));
        }
        return false;
    }
    struct stat info {};
    // Some non-regular files open without error, such as a pipe that has a reader, so the opened
    // descriptor itself is checked.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        Fail("cannot write " + path.string() + ": it is " + KindOf(info.st_mode));
        return false;
    }
    fd_ = fd;
    // Bytes left by earlier runs count towards the cap.
    size_ = std::uintmax_t(info.st_size);
    // A damaged file (a crash mid-line, a truncated copy) may end inside a line.
    lineOpen_ = !EndsWithNewline(path, info);
    return true;
}

bool AnalyticsReporter::Rotate() {
    // An open descriptor would follow the renamed file, and later events would land in the rotated
    // one.
    Close();
    std::error_code error;
    std::filesystem::rename(FilePath(), RotatedFilePath(), error);
    if (error) {
        Fail("cannot rename " + FilePath().string() + " to " + std::string(RotatedFileName) + ": " + error.message());
        return false;
    }
    return EnsureOpen();
}

std::string AnalyticsReporter::FormatLine(std::string_view name, const EventParameters& parameters) const {
    std::string line = "{\"time\":";
    Json::AppendString(line, IsoTime(wallClock_->Now()));
    line += ",\"event\":";
    Json::AppendString(line, name);
    line += ",\"params\":{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) line += ',';
        Json::AppendString(line, parameters[i].first);
        line += ':';
        Json::AppendString(line, parameters[i].second);
    }
    line += "}}";
    return line;
}

bool AnalyticsReporter::LogEvent(std::string_view name, const EventParameters& parameters) {
    if (!settings_.enabled) return false;
    std::string line = FormatLine(name, parameters);
    line += '\n';
    std::lock_guard lock(mutex_);
    if (!EnsureOpen()) return false;
    // With a cap of 1000 and 950 bytes in the file, a 50-byte line fits exactly and a 51-byte one
    // rotates; an open line costs one byte more. An empty file never rotates, so a line longer
    // than the cap is still written whole.
    if (size_ > 0 && size_ + line.size() + (lineOpen_ ? 1 : 0) > settings_.maxFileBytes && !Rotate()) return false;
    // Tested after rotation, since a fresh file clears the flag and needs no leading newline.
    if (lineOpen_) {
        line.insert(line.begin(), '\n');
        lineOpen_ = false;
    }
    size_t written = 0;
    // write may accept only part of the line, so the loop resumes at the first unwritten byte.
    while (written < line.size()) {
        const ssize_t n = write(fd_, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("cannot write " + FilePath().string() + ": " + (n < 0 ? std::strerror(errno) : "nothing written"));
            return false;
        }
        written += size_t(n);
    }
    size_ += line.size();
    return true;
}

} // namespace Platform::Analytics
