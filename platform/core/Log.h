#pragma once
// Debug log: plain lines to stderr and, when opened, to a file. Never shown to the player.
// Main-thread use is the norm, but writes are serialised so platform threads may log too.
// One Write is one line: control characters in the message are printed escaped (\n, \t, \x1b, \u0085).
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Also append every line to this file (created if missing): a regular file, a device such as a
    // terminal, or a pipe that something reads. Never blocks: false, with the reason in *why, if it
    // cannot be used.
    static bool OpenFile(const std::string& path, std::string* why = nullptr);
    static void CloseFile();

    // Lines below this level are dropped (tests keep stderr quiet with Warning).
    static void SetMinimumLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);

    // Observer for tests and tools; receives every line that passes the level filter, as printed.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);

    static std::string_view LevelName(LogLevel level);
};

} // namespace Platform
