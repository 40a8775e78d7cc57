#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace Platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    Log::Sink sink;
    std::string escaped; // reused under the mutex
};

LogState& State() {
    static LogState state;
    return state;
}

// C0 controls, DEL, and C1 controls as UTF-8 encodes them (some terminals act on those too).
bool NeedsEscape(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    return byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

// Logged texts come from outside (keys, names, paths, script lines): a newline in one would end its
// line and start a forged one, a NUL would cut it short, an escape sequence would drive the terminal.
std::string_view Escape(std::string_view message, std::string& buffer) {
    std::size_t i = 0;
    while (i < message.size() && !NeedsEscape(message, i)) ++i;
    if (i == message.size()) return message;
    static constexpr char hex[] = "0123456789abcdef";
    buffer.assign(message.substr(0, i));
    for (; i < message.size(); ++i) {
        const auto byte = static_cast<unsigned char>(message[i]);
        if (!NeedsEscape(message, i)) {
            buffer += char(byte);
            continue;
        }
        switch (byte) {
        case '\n': buffer += "\\n"; break;
        case '\r': buffer += "\\r"; break;
        case '\t': buffer += "\\t"; break;
        case 0xc2: {
            const auto next = static_cast<unsigned char>(message[++i]);
            buffer += "\\u00";
            buffer += hex[next >> 4];
            buffer += hex[next & 0xf];
            break;
        }
        default:
            buffer += "\\x";
            buffer += hex[byte >> 4];
            buffer += hex[byte & 0xf];
        }
    }
    return buffer;
}

void WriteLine(std::FILE* out, std::string_view level, std::string_view message) {
    std::fputc('[', out);
    std::fwrite(level.data(), 1, level.size(), out);
    std::fputs("] ", out);
    std::fwrite(message.data(), 1, message.size(), out);
    std::fputc('\n', out);
}

} // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    const std::string_view name = LevelName(level);
    const std::string_view line = Escape(message, s.escaped);
    if (s.toStderr) WriteLine(stderr, name, line);
    if (s.file) {
        WriteLine(s.file, name, line);
        std::fflush(s.file);
    }
    if (s.sink) s.sink(level, line);
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

bool Log::OpenFile(const std::string& path, std::string* why) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    // Non-blocking, so a named pipe nobody reads fails here (ENXIO) instead of hanging the start.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // A pipe got this far only with a reader on it (as `tee` would be); a terminal or /dev/null is fine.
    if (fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        if (why) *why = "not a regular file";
        close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    s.file = fdopen(fd, "a");
    if (!s.file) {
        if (why) *why = std::strerror(errno);
        close(fd);
        return false;
    }
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetMinimumLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

} // namespace Platform
