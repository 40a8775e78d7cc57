/*
 * Turns the command-line words into an Options value and checks ranges on the way, so that later
 * code can convert the numbers without testing them again. ParseOptions walks the words once from
 * left to right and stops at the first bad one with an error text. Rules that involve two options
 * wait until the walk is over, because options may come in any order. FrameCount later derives the
 * length of a headless run from the accepted values.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Vordane::App {
namespace {

// The whole text must be a number, so "1.5s" fails at the s, and so do an empty text and a leading
// plus sign. The decimal separator is a point whatever the locale. "inf" and "nan" do parse and
// are refused by the last test.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "5.0" stops at the point and fails, which is what lets ParsePref go on to try it as a float. A
// number too large for a long fails through the error code.
bool ParseLong(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "1280x720": both sides 64..16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x. In "640x480x2" the height text is "480x2", which is no whole number,
    // so the size is refused.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!ParseLong(text.substr(0, x), w) || !ParseLong(text.substr(x + 1), h)) return false;
    // Compared as long, before the casts, so an oversized number cannot wrap into the valid range.
    // Width and height are written only once both sides have passed.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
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
    // Only the first '=' separates, so "Name=a=b" gives the key Name and the value a=b. An empty
    // value is allowed, an empty key is not.
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--pref needs KEY=VALUE, got \"" + text + "\"";
        return false;
    }
    pref.key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    using Kind = Options::Pref::Kind;
    // Removes the prefix if the value starts with it and tells whether it did. The chain below
    // stops at the first match, so "str:int:5" is stored as the text int:5.
    auto strip = [&](std::string_view prefix) {
        if (value.rfind(prefix, 0) != 0) return false;
        value.erase(0, prefix.size());
        return true;
    };
    std::optional<Kind> kind;
    if (strip("int:")) kind = Kind::Int;
    else if (strip("float:")) kind = Kind::Float;
    else if (strip("str:")) kind = Kind::String;
    pref.text = value;
    long whole = 0;
    double number = 0.0;
    // Without a prefix "5" becomes an int, "0.5" and "1e3" become floats, and "5x" stays a string.
    // The numbers parsed here serve only as a test; the branches below parse again, for stated and
    // guessed kinds alike.
    if (!kind) kind = ParseLong(value, whole) ? Kind::Int : ParseDouble(value, number) ? Kind::Float : Kind::String;
    pref.kind = *kind;
    if (pref.kind == Kind::Int) {
        // The range is checked here because the value is cast to int when it is stored. A bare
        // number beyond 32 bits that still fits a long is also refused here, not turned into a
        // float; str: keeps it as text.
        if (!ParseLong(value, pref.intValue) || pref.intValue < INT32_MIN || pref.intValue > INT32_MAX) {
            error = "--pref " + pref.key + " needs a 32-bit whole number, got \"" + value + "\"";
            return false;
        }
    } else if (pref.kind == Kind::Float) {
        // Only an explicit float: can fail here, since a guessed float has already parsed.
        if (!ParseDouble(value, pref.floatValue)) {
            error = "--pref " + pref.key + " needs a number, got \"" + value + "\"";
            return false;
        }
    }
    return true;
}

// Both lists must agree with the names that InstallAds and OutcomeNamed compare against. Those
// have a default for unknown words, so a name added only here would be accepted and then treated
// as that default.
constexpr const char* AdFormats[] = {"interstitial", "rewarded", "banner"};
constexpr const char* AdOutcomeNames[] = {"ready", "not-ready", "fail-to-show", "close-early", "complete"};

// The array length is deduced from the argument. The text is a std::string, so the search compares
// characters and not pointers.
template <size_t N>
bool OneOf(const std::string& text, const char* const (&names)[N]) {
    return std::find(std::begin(names), std::end(names), text) != std::end(names);
}

} // namespace

long Options::FrameCount() const {
    // An explicit frame count wins over seconds.
    if (frames) return *frames;
    if (seconds) {
        // Parsing keeps it in range; the checks here keep a hand-made Options from overflowing the cast.
        const double n = FramesFor(*seconds, dt);
        // At a step of 1/60, 0.02 s is 1.2 steps and gives 2 frames. The small amount FramesFor
        // subtracts keeps a quotient such as 60.0000000000001 at 60 instead of 61. An infinite
        // quotient from a zero step is capped at MaxFrames, and 0/0 fails the comparison and gives
        // 0.
        return n >= 1.0 ? long(std::min(n, double(MaxFrames))) : 0;
    }
    return 60;
}

// An error text in the result means failure; the options then hold what was read before it. The
// words must not include the program name, which would be refused as an unknown option. A repeated
// option replaces the earlier value, except --pref and --ad-outcome, which add to a list.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // The step starts as "1/60" so that the message after the loop reads properly when --dt was
    // not given.
    std::string secondsText, dtText = "1/60"; // as given, for the error
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like: "--scene --headless" asks for a scene called
        // --headless. Moving the index here keeps the loop from reading the value as an option. On
        // false the error is already set, so callers just return.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--prefs-dump") {
            o.prefsDump = true;
        } else if (a == "--dump-scene") {
            o.dumpScene = true;
        } else if (a == "--help" || a == "-h") {
            // Does not end the walk, so a bad option after --help is still reported as an error.
            o.help = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--vsync") {
            o.vsync = true;
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height)) {
                r.error = "--size needs WIDTHxHEIGHT with each side 64 to 16384, got \"" + v + "\"";
                return r;
            }
        } else if (a == "--msaa") {
            long n = 0;
            if (!value(v)) return r;
            // One sample is refused too; 0 is the way to turn antialiasing off.
            if (!ParseLong(v, n) || (n != 0 && n != 2 && n != 4 && n != 8)) {
                r.error = "--msaa needs 0, 2, 4 or 8 samples, got \"" + v + "\"";
                return r;
            }
            o.msaa = int(n);
        } else if (a == "--render-scale") {
            double f = 0;
            if (!value(v)) return r;
            // The range is tested on the double, before it is narrowed to float.
            if (!ParseDouble(v, f) || f < 0.25 || f > 1.0) {
                r.error = "--render-scale needs a fraction from 0.25 to 1, got \"" + v + "\"";
                return r;
            }
            o.renderScale = float(f);
        } else if (a == "--traffic") {
            double f = 0;
            if (!value(v)) return r;
            if (!ParseDouble(v, f) || f < 0.0 || f > 2.0) {
                r.error = "--traffic needs a share of the designed density from 0 to 2, got \"" + v + "\"";
                return r;
            }
            o.traffic = float(f);
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return r;
        } else if (a == "--screenshot-after") {
            double s = 0;
            if (!value(v)) return r;
            if (!ParseDouble(v, s) || s < 0) {
                r.error = "--screenshot-after needs a number of seconds, got \"" + v + "\"";
                return r;
            }
            o.screenshotAfter = s;
        } else if (a == "--controls") {
            if (!value(v)) return r;
            if (v != "keyboard" && v != "classic" && v != "wheel" && v != "arrows") {
                r.error = "--controls needs keyboard, classic, wheel or arrows, got \"" + v + "\"";
                return r;
            }
            o.controls = v;
        } else if (a == "--ads") {
            if (!value(v)) return r;
            if (v != "simulated" && v != "none" && v != "scripted") {
                r.error = "--ads needs simulated, none or scripted, got \"" + v + "\"";
                return r;
            }
            o.ads = v;
        } else if (a == "--ad-outcome") {
            if (!value(v)) return r;
            const size_t eq = v.find('=');
            // Without a '=' the whole word becomes the format and the outcome stays empty. An
            // empty outcome is not in the list, so that case ends in the same error as a wrong
            // name.
            const std::string format = v.substr(0, eq), outcome = eq == std::string::npos ? "" : v.substr(eq + 1);
            if (!OneOf(format, AdFormats) || !OneOf(outcome, AdOutcomeNames)) {
                r.error = "--ad-outcome needs FORMAT=OUTCOME (interstitial, rewarded or banner; ready, not-ready, "
                          "fail-to-show, close-early or complete), got \"" + v + "\"";
                return r;
            }
            // Kept as a list in the order given, so one format can have several outcomes, which
            // InstallAds passes on one after the other.
            o.adOutcomes.emplace_back(format, outcome);
        } else if (a == "--no-analytics") {
            o.analytics = false;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--show-colliders") {
            o.showColliders = true;
        } else if (a == "--site") {
            // An empty address is accepted and has the same effect as leaving the option out,
            // because RunGame sets the site only when there is one.
            if (!value(o.site)) return r;
        } else if (a == "--pref") {
            if (!value(v)) return r;
            Options::Pref pref;
            // ParsePref has written the error text itself.
            if (!ParsePref(v, pref, r.error)) return r;
            o.prefs.push_back(std::move(pref));
        } else if (a == "--scene") {
            // An empty name is accepted too and means the first scene.
            if (!value(o.scene)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            // Empty would silently mean the player's own folder.
            if (o.dataDir.empty()) {
                r.error = "--data-dir needs a folder, got an empty path";
                return r;
            }
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return r;
        } else if (a == "--log-file") {
            if (!value(o.logFile)) return r;
        } else if (a == "--record-audio") {
            if (!value(o.recordAudioPath)) return r;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return r;
            if (!ParseLong(v, n) || n < 1 || n > MaxFrames) {
                r.error = "--frames needs a whole number of frames from 1 to " + std::to_string(MaxFrames) +
                          ", got \"" + v + "\"";
                return r;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return r;
            // Zero passes here and is refused after the loop, where the frame count can be worked
            // out from the final step.
            if (!ParseDouble(v, s) || s < 0) {
                r.error = "--seconds needs a number of seconds, got \"" + v + "\"";
                return r;
            }
            o.seconds = s;
            // Kept as typed, so the error after the loop shows the user's own words and not a
            // reformatted number.
            secondsText = v;
        } else if (a == "--dt") {
            double s = 0;
            if (!value(v)) return r;
            // The lower limit also keeps the later division away from zero.
            if (!ParseDouble(v, s) || s < MinDt || s > 1) {
                r.error = "--dt needs a step in seconds from 0.0001 to 1, got \"" + v + "\"";
                return r;
            }
            o.dt = s;
            dtText = v;
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    // One conflict is reported, the first in this order. With --seconds 20000 --dt 0.0001 the
    // count is 200,000,000 frames, twice the limit, and the run is refused; --seconds 0 fails for
    // giving none. Both are checked with or without --headless.
    if (o.frames && o.seconds) r.error = "give --frames or --seconds, not both";
    else if (o.seconds && !(FramesFor(*o.seconds, o.dt) >= 1 && FramesFor(*o.seconds, o.dt) <= MaxFrames))
        r.error = "--seconds " + secondsText + " at a step of " + dtText + " s gives no or too many frames (1 to " +
                  std::to_string(MaxFrames) + ")";
    else if (!o.adOutcomes.empty() && o.ads != "scripted") r.error = "--ad-outcome needs --ads scripted";
    else if (o.headless && !o.screenshotPath.empty()) r.error = "--screenshot needs a window: drop --headless";
    return r;
}

// The limits and defaults in this text are written by hand, so a change to a check in ParseOptions
// needs the same change here. The adjacent literals are joined into one string, which is why each
// line carries its own line end.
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
           "  --controls LAYOUT     keyboard (default), classic (no reverse), or the touch layouts wheel or arrows\n"
           "  --traffic F           how busy the streets are: 0 empty, 1 as designed (default), up to 2\n"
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
