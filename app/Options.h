#pragma once
// The command line of the game binary.
#include <optional>
#include <string>
#include <utility>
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
    std::string controls;          // keyboard, classic, wheel or arrows for this run; empty: the saved choice
    std::string recordAudioPath;   // empty: no recording of the sound
    std::string ads = "simulated"; // simulated, none or scripted: how the ads SDK behaves
    // Scripted ads: the outcomes of the next ads of each format, in order ("interstitial", "complete").
    std::vector<std::pair<std::string, std::string>> adOutcomes;
    bool analytics = true;         // --no-analytics: no events are written
    bool autopilot = false;        // --autopilot: the autopilot drives the active career level
    bool showColliders = false;    // --show-colliders: level obstacles' and the car's colliders drawn
    std::string site;              // empty: the connection check's default address
    std::string ratePage;          // empty: the game's own page, opened by a high rating
    // --pref KEY=VALUE, in the order given: written into the store before the first scene.
    struct Pref {
        enum class Kind { Int, Float, String };
        std::string key;
        Kind kind = Kind::String;
        std::string text; // the value as given (after its kind prefix)
        long intValue = 0;
        double floatValue = 0.0;
    };
    std::vector<Pref> prefs;

    // Window (ignored by headless runs).
    int width = 1280;               // --size WxH, in screen units
    int height = 720;
    bool fullscreen = false;
    bool vsync = false;
    int msaa = -1;                  // samples per pixel; 0 off; -1 automatic (4 on a GPU, 0 in software)
    float renderScale = 0.0f;       // 3D resolution as a fraction of the window's; 0 automatic
    std::optional<float> traffic;   // share of the designed traffic density for this run, 0..2; unset: the saved one
    std::string screenshotPath;     // empty: no screenshot
    double screenshotAfter = 1.0;   // seconds of game time before the screenshot (then quit)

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
