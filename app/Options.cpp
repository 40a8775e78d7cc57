/*
 * Reads the command line into Options, or into an error text. ParseOptions walks the words with a
 * Line, which holds the position, the current option, its value and the result so far.
 * HandleOption looks a word up in three tables: flags that store a fixed bool, texts stored as
 * given, and options with a handler that checks the value. The first error ends the walk. Rules
 * that involve several options are checked once all words are read, since options may come in any
 * order. FrameCount later turns the parsed length of a headless run into frames.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace Vordane::App {
namespace {

// Succeeds only if the whole text is one finite number. "1.5x" fails because the parse stops
// before the end, and "inf" and "nan" are refused by isfinite. The result may already have been
// written when this returns false, so callers must not use it then.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// As strict as ParseDouble: empty text, trailing characters and values too big for a long all
// fail. "5.0" fails as well, since the parse stops at the dot; this is what lets ParsePref take it
// for a float.
bool ParseLong(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "1280x720": both sides 64..16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x, so "1280x720x2" leaves "720x2" for the height, which is no whole
    // number and fails.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!ParseLong(text.substr(0, x), w) || !ParseLong(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    // Written only after both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = int(w);
    height = int(h);
    return true;
}

// Over 19 days of game time at 60 frames a second: anything longer is a typo, not a run.
constexpr long MaxFrames = 100'000'000;
// A tenth of a millisecond: finer steps are no game frame, and let --seconds / dt run away.
constexpr double MinDt = 1e-4;

// --seconds / dt rounded up, in double so that no count can overflow before it is checked.
double FramesFor(double seconds, double dt) { return std::ceil(seconds / dt - 1e-9); }

// "KEY=int:5", "KEY=float:0.5", "KEY=str:text"; with no kind, a whole number is an int, another
// number a float, anything else a string.
bool ParsePref(const std::string& text, Options::Pref& pref, std::string& error) {
    // Only the first '=' separates, so a value may contain more of them: "A=b=c" sets A to "b=c".
    // An '=' at the very start would mean an empty key and is refused.
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--pref needs KEY=VALUE, got \"" + text + "\"";
        return false;
    }
    pref.key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    using Kind = Options::Pref::Kind;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The prefix is removed only if it is there.
    auto strip = [&](std::string_view prefix) {
        if (value.rfind(prefix, 0) != 0) return false;
        value.erase(0, prefix.size());
        return true;
    };
    std::optional<Kind> kind;
    if (strip("int:")) kind = Kind::Int;
    else if (strip("float:")) kind = Kind::Float;
    else if (strip("str:")) kind = Kind::String;
    // Kept for numbers too, without the prefix: "int:5" leaves "5".
    pref.text = value;
    long whole = 0;
    double number = 0.0;
    // The order matters, because a whole number would also parse as a float: "5" becomes an int,
    // "0.5" a float and "abc" a string. "str:5" skips the guess and stays a string.
    if (!kind) kind = ParseLong(value, whole) ? Kind::Int : ParseDouble(value, number) ? Kind::Float : Kind::String;
    pref.kind = *kind;
    if (pref.kind == Kind::Int) {
        // Parsed again because a kind given by prefix has not been checked yet: "int:abc" is
        // refused here. The range check matters where long has 64 bits; there "5000000000" is
        // taken for an int and then refused.
        if (!ParseLong(value, pref.intValue) || pref.intValue < INT32_MIN || pref.intValue > INT32_MAX) {
            error = "--pref " + pref.key + " needs a 32-bit whole number, got \"" + value + "\"";
            return false;
        }
    } else if (pref.kind == Kind::Float) {
        if (!ParseDouble(value, pref.floatValue)) {
            error = "--pref " + pref.key + " needs a number, got \"" + value + "\"";
            return false;
        }
    }
    return true;
}

constexpr const char* AdFormats[] = {"interstitial", "rewarded", "banner"};
// OutcomeNamed in app/GameHost.cpp compares against these same spellings, so the two have to
// change together.
constexpr const char* AdOutcomeNames[] = {"ready", "not-ready", "fail-to-show", "close-early", "complete"};

// The array size is deduced from the table. The comparison is between a std::string and a C
// string, so it goes by content and not by pointer.
template <size_t N>
bool OneOf(const std::string& text, const char* const (&names)[N]) {
    return std::find(std::begin(names), std::end(names), text) != std::end(names);
}


// The command line as it is read: each option's handler takes its value from here.
struct Line {
    explicit Line(const std::vector<std::string>& words) : args(words) {}
    // A reference, and option points into the same vector, so the words must outlive the Line and
    // must not change while it is in use.
    const std::vector<std::string>& args;
    size_t next = 0;                     // the next word to read
    const std::string* option = nullptr; // the option being handled
    std::string value;                   // its value, once read
    ParseResult result;
    // The initial "1/60" matches the default of Options::dt, so the --seconds error names the
    // right step even when --dt was not given.
    std::string secondsText, dtText = "1/60"; // as given, for the error

    Options& Parsed() { return result.options; }
    // Returns false so that a handler can record the error and stop the parse in a single return
    // statement.
    bool Fail(std::string error) {
        result.error = std::move(error);
        return false;
    }
    // The next word, as the option's value.
    bool Value() {
        // The next word is taken whatever it looks like: "--scene --headless" asks for a scene
        // named "--headless" and does not switch headless on.
        if (next >= args.size()) return Fail(*option + " needs a value");
        value = args[next++];
        return true;
    }
    bool Reject(const std::string& needs) { return Fail(*option + " needs " + needs + ", got \"" + value + "\""); }
};

// The value as a number from lo to hi.
bool NumberIn(Line& line, double lo, double hi, const std::string& needs, double& out) {
    if (!line.Value()) return false;
    // Both bounds are included. With NoLimit as the upper bound the value is still finite, because
    // ParseDouble refuses infinity.
    if (!ParseDouble(line.value, out) || out < lo || out > hi) return line.Reject(needs);
    return true;
}

template <size_t N>
bool Choice(Line& line, const char* const (&names)[N], const std::string& needs, std::string& out) {
    if (!line.Value()) return false;
    // The output is set only after the name is found, so a refused word leaves the earlier choice
    // in place.
    if (!OneOf(line.value, names)) return line.Reject(needs);
    out = line.value;
    return true;
}

constexpr double NoLimit = std::numeric_limits<double>::infinity();
constexpr const char* ControlLayouts[] = {"keyboard", "classic", "wheel", "arrows"};
constexpr const char* AdModes[] = {"simulated", "none", "scripted"};

// Options that only switch something on (or off).
struct Flag {
    const char* name;
    // A pointer to a member of Options: the table says which field to set, and HandleOption
    // applies it to the options being built.
    bool Options::*field;
    // Needed because not every flag switches something on: --no-analytics stores false in a field
    // that starts out true.
    bool value;
};
constexpr Flag Flags[] = {
    {"--headless", &Options::headless, true},
    {"--prefs-dump", &Options::prefsDump, true},
    {"--dump-scene", &Options::dumpScene, true},
    {"--help", &Options::help, true},
    {"-h", &Options::help, true},
    {"--fullscreen", &Options::fullscreen, true},
    {"--vsync", &Options::vsync, true},
    {"--no-analytics", &Options::analytics, false},
    {"--autopilot", &Options::autopilot, true},
    {"--show-colliders", &Options::showColliders, true},
};

// Options whose value is kept as given.
struct Text {
    const char* name;
    std::string Options::*field;
};
constexpr Text Texts[] = {
    {"--screenshot", &Options::screenshotPath},
    {"--site", &Options::site},
    {"--rate-page", &Options::ratePage},
    {"--scene", &Options::scene},
    {"--script", &Options::scriptPath},
    {"--log-file", &Options::logFile},
    {"--record-audio", &Options::recordAudioPath},
};

bool SizeOption(Line& line) {
    if (!line.Value()) return false;
    return ParseSize(line.value, line.Parsed().width, line.Parsed().height) ||
           line.Reject("WIDTHxHEIGHT with each side 64 to 16384");
}

bool MsaaOption(Line& line) {
    long n = 0;
    if (!line.Value()) return false;
    // The automatic setting, -1, cannot be asked for by number; it applies when the option is left
    // out.
    if (!ParseLong(line.value, n) || (n != 0 && n != 2 && n != 4 && n != 8)) return line.Reject("0, 2, 4 or 8 samples");
    line.Parsed().msaa = int(n);
    return true;
}

bool RenderScaleOption(Line& line) {
    double f = 0;
    // The lower bound keeps 0 out of reach, since a renderScale of 0 means automatic.
    if (!NumberIn(line, 0.25, 1.0, "a fraction from 0.25 to 1", f)) return false;
    line.Parsed().renderScale = float(f);
    return true;
}

bool TrafficOption(Line& line) {
    double f = 0;
    if (!NumberIn(line, 0.0, 2.0, "a share of the designed density from 0 to 2", f)) return false;
    // The field is optional, so an explicit 0 (empty streets) stays distinct from not giving the
    // option, which leaves the saved level in force.
    line.Parsed().traffic = float(f);
    return true;
}

bool ScreenshotAfterOption(Line& line) {
    double s = 0;
    if (!NumberIn(line, 0.0, NoLimit, "a number of seconds", s)) return false;
    line.Parsed().screenshotAfter = s;
    return true;
}

bool ControlsOption(Line& line) {
    return Choice(line, ControlLayouts, "keyboard, classic, wheel or arrows", line.Parsed().controls);
}

bool AdsOption(Line& line) { return Choice(line, AdModes, "simulated, none or scripted", line.Parsed().ads); }

bool AdOutcomeOption(Line& line) {
    if (!line.Value()) return false;
    const std::string& v = line.value;
    const size_t eq = v.find('=');
    // Without an '=' the format is the whole value and the outcome is empty. An empty outcome is
    // not in the table, so "banner" alone is rejected below.
    const std::string format = v.substr(0, eq), outcome = eq == std::string::npos ? "" : v.substr(eq + 1);
    if (!OneOf(format, AdFormats) || !OneOf(outcome, AdOutcomeNames))
        return line.Reject("FORMAT=OUTCOME (interstitial, rewarded or banner; ready, not-ready, "
                           "fail-to-show, close-early or complete)");
    // Repeated options add up in the order given, also for the same format, which gives the
    // sequence of outcomes for its successive ads.
    line.Parsed().adOutcomes.emplace_back(format, outcome);
    return true;
}

bool PrefOption(Line& line) {
    if (!line.Value()) return false;
    Options::Pref pref;
    // ParsePref writes its message straight into the result, so there is no call to Fail or Reject
    // here.
    if (!ParsePref(line.value, pref, line.result.error)) return false;
    line.Parsed().prefs.push_back(std::move(pref));
    return true;
}

bool DataDirOption(Line& line) {
    if (!line.Value()) return false;
    line.Parsed().dataDir = line.value;
    // Empty would silently mean the player's own folder.
    if (line.value.empty()) return line.Fail("--data-dir needs a folder, got an empty path");
    return true;
}

bool FramesOption(Line& line) {
    long n = 0;
    if (!line.Value()) return false;
    if (!ParseLong(line.value, n) || n < 1 || n > MaxFrames)
        return line.Reject("a whole number of frames from 1 to " + std::to_string(MaxFrames));
    line.Parsed().frames = n;
    return true;
}

bool SecondsOption(Line& line) {
    double s = 0;
    // Zero passes here and is refused in CheckTogether, because the number of frames also depends
    // on --dt, which may come later on the line.
    if (!NumberIn(line, 0.0, NoLimit, "a number of seconds", s)) return false;
    line.Parsed().seconds = s;
    line.secondsText = line.value;
    return true;
}

bool DtOption(Line& line) {
    double s = 0;
    // The lower bound keeps the step above zero, so dividing by it in FramesFor is well defined.
    if (!NumberIn(line, MinDt, 1.0, "a step in seconds from 0.0001 to 1", s)) return false;
    line.Parsed().dt = s;
    line.dtText = line.value;
    return true;
}

// Options that check their value.
struct Checked {
    const char* name;
    bool (*handle)(Line&);
};
constexpr Checked CheckedOptions[] = {
    {"--size", SizeOption},
    {"--msaa", MsaaOption},
    {"--render-scale", RenderScaleOption},
    {"--traffic", TrafficOption},
    {"--screenshot-after", ScreenshotAfterOption},
    {"--controls", ControlsOption},
    {"--ads", AdsOption},
    {"--ad-outcome", AdOutcomeOption},
    {"--pref", PrefOption},
    {"--data-dir", DataDirOption},
    {"--frames", FramesOption},
    {"--seconds", SecondsOption},
    {"--dt", DtOption},
};

// One option and its value, if it takes one; false (with the error) stops the parse.
bool HandleOption(Line& line) {
    // Names have to match exactly, and a value is always a separate word: "--seconds=5" is
    // reported as an unknown option.
    const std::string& name = *line.option;
    for (const Flag& f : Flags)
        if (name == f.name) {
            line.Parsed().*f.field = f.value;
            return true;
        }
    for (const Text& t : Texts)
        if (name == t.name) {
            if (!line.Value()) return false;
            line.Parsed().*t.field = line.value;
            return true;
        }
    for (const Checked& c : CheckedOptions)
        if (name == c.name) return c.handle(line);
    return line.Fail("unknown option \"" + name + "\"");
}

// What the options say together, once every one is read.
void CheckTogether(Line& line) {
    const Options& o = line.Parsed();
    std::string& error = line.result.error;
    // The checks form one chain, so at most one error is reported. The length check refuses both
    // ends: 0 seconds gives no frame, and 1e9 seconds at 1/60 s would give 6e10 frames, far above
    // MaxFrames.
    if (o.frames && o.seconds) error = "give --frames or --seconds, not both";
    else if (o.seconds && !(FramesFor(*o.seconds, o.dt) >= 1 && FramesFor(*o.seconds, o.dt) <= MaxFrames))
        error = "--seconds " + line.secondsText + " at a step of " + line.dtText + " s gives no or too many frames (1 to " +
                std::to_string(MaxFrames) + ")";
    else if (!o.adOutcomes.empty() && o.ads != "scripted") error = "--ad-outcome needs --ads scripted";
    else if (o.headless && !o.screenshotPath.empty()) error = "--screenshot needs a window: drop --headless";
}

} // namespace

long Options::FrameCount() const {
    if (frames) return *frames;
    if (seconds) {
        // Parsing keeps it in range; the checks here keep a hand-made Options from overflowing the cast.
        const double n = FramesFor(*seconds, dt);
        // The limit is applied while the count is still a double, before the cast. A count below
        // 1, or one that is not a number, fails the comparison and gives 0 frames.
        return n >= 1.0 ? long(std::min(n, double(MaxFrames))) : 0;
    }
    return 60;
}

// A repeated option overrides the earlier one, except --pref and --ad-outcome, which collect their
// values. --help does not end the walk, so a mistake after it is still reported. On an error the
// result also holds what was read up to that point, so callers must look at the error before using
// the options.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    Line line{args};
    while (line.next < args.size()) {
        line.option = &args[line.next++];
        // The move is spelled out because the result is a member of a local object, which a plain
        // return would copy. CheckTogether is skipped, so the first error is kept.
        if (!HandleOption(line)) return std::move(line.result);
    }
    CheckTogether(line);
    return std::move(line.result);
}

// Written by hand and not built from the tables above: a new option, or a changed limit or
// default, has to be entered here as well.
std::string UsageText() {
    return "usage: vordane [options]\n"
           "  --headless            run without a window at a fixed step, then exit\n"
           "  --scene NAME          start in this scene instead of the first one\n"
           "  --frames N            headless: run N frames (default 60)\n"
           "  --seconds S           headless: run S seconds of game time\n"
           "  --dt SEC              headless: the step of one frame, 0.0001 to 1 (default 1/60)\n"
           "  --data-dir DIR        keep saves in DIR instead of the player's data folder\n"
           "  --script FILE         feed input from a script (see README)\n"
           "  --prefs-dump          print the saved settings as JSON at the end\n"
           "  --dump-scene          print the active scene's objects as JSON at the end\n"
           "  --log-file FILE       also write the log to FILE\n"
           "  --record-audio FILE   write the game's sound to FILE (16-bit WAV; headless: the whole run)\n"
           "  --controls LAYOUT     keyboard, classic (no reverse), or the touch layouts wheel or arrows, for this\n"
           "                        run (default: the one chosen in SETTINGS, keyboard until one is)\n"
           "  --traffic F           how busy the streets are: 0 empty, 1 as designed, up to 2, for this run\n"
           "                        (default: SETTINGS' choice, 1 until one is made)\n"
           "  --pref KEY=VALUE      set a saved value before the first scene (repeatable); int:, float: or\n"
           "                        str: before the value picks its kind, e.g. --pref Dollars=int:99999\n"
           "  --ads MODE            simulated (default: placeholder ads), none (never an ad), or scripted\n"
           "                        (only the outcomes below, with no pacing between interstitials)\n"
           "  --ad-outcome F=O      scripted ads: the next ad of format F (interstitial, rewarded, banner)\n"
           "                        does O (ready, not-ready, fail-to-show, close-early, complete); repeatable\n"
           "  --no-analytics        write no analytics events\n"
           "  --autopilot           the autopilot drives the active career level (headless or in a window)\n"
           "  --show-colliders      draw the career level's obstacle and trigger colliders and the car's\n"
           "  --site URL            the page the connection check asks for (http or https)\n"
           "  --rate-page URL       the game's page a high rating opens (http or https)\n"
           "window (without --headless):\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --fullscreen          fill the screen at the desktop's resolution\n"
           "  --vsync               wait for the display between frames\n"
           "  --msaa N              antialiasing samples: 0, 2, 4 or 8 (default: 4 on a GPU, 0 in software)\n"
           "  --render-scale F      draw the 3D scene at F (0.25 to 1) of the window's resolution\n"
           "                        (default: automatic; the UI stays sharp)\n"
           "  --screenshot FILE     save one frame as PNG, then quit\n"
           "  --screenshot-after S  seconds of game time before that frame (default 1)\n";
}

} // namespace Vordane::App
