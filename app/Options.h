#pragma once
// The command line of the game binary.
#include <optional>
#include <string>
#include <vector>

namespace Vordane::App {

struct Options {
    bool headless = false;
    std::string scene;             // empty: the game's first scene
    std::optional<long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;        // headless step, seconds
    std::string dataDir;           // empty: the player's data folder
    std::string scriptPath;
    std::string logFile;
    bool prefsDump = false;
    bool dumpScene = false;
    bool help = false;

    // Frames a headless run lasts: --frames, else --seconds / dt rounded up, else 60.
    long FrameCount() const;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

} // namespace Vordane::App
