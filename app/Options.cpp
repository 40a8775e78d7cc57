#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace Vordane::App {
namespace {

bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseLong(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

long Options::FrameCount() const {
    if (frames) return *frames;
    if (seconds) return long(std::ceil(*seconds / dt - 1e-9));
    return 60;
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            o.help = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return r;
        } else if (a == "--log-file") {
            if (!value(o.logFile)) return r;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return r;
            if (!ParseLong(v, n) || n < 0) {
                r.error = "--frames needs a whole number of frames, got \"" + v + "\"";
                return r;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return r;
            if (!ParseDouble(v, s) || s < 0) {
                r.error = "--seconds needs a number of seconds, got \"" + v + "\"";
                return r;
            }
            o.seconds = s;
        } else if (a == "--dt") {
            double s = 0;
            if (!value(v)) return r;
            if (!ParseDouble(v, s) || s <= 0 || s > 1) {
                r.error = "--dt needs a step in seconds between 0 and 1, got \"" + v + "\"";
                return r;
            }
            o.dt = s;
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    if (o.frames && o.seconds) r.error = "give --frames or --seconds, not both";
    return r;
}

std::string UsageText() {
    return "usage: vordane [options]\n"
           "  --headless            run without a window at a fixed step, then exit\n"
           "  --scene NAME          start in this scene instead of the first one\n"
           "  --frames N            headless: run N frames (default 60)\n"
           "  --seconds S           headless: run S seconds of game time\n"
           "  --dt SEC              headless: the step of one frame (default 1/60)\n"
           "  --data-dir DIR        keep saves in DIR instead of the player's data folder\n"
           "  --script FILE         feed input from a script (see README)\n"
           "  --prefs-dump          print the saved settings as JSON at the end\n"
           "  --dump-scene          print the active scene's objects as JSON at the end\n"
           "  --log-file FILE       also write the log to FILE\n";
}

} // namespace Vordane::App
