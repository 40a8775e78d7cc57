/*
 * Turns a text of timed events into input, frame by frame. Load checks and reads a file and gives
 * its text to Parse, which splits lines into words, makes an event of each valid line and sorts
 * the events by time. ApplyDue walks the sorted list with a cursor that moves only forward, so an
 * event is applied once. A bad line costs that line alone, while a bad file refuses the whole
 * script.
 */
#include "app/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/core/Clickable.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Vordane::App {
namespace {

// Splits on blanks; "double quoted" words may hold blanks.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote counts only where a word begins; inside a bare word it is an ordinary character.
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return {}; // unterminated quote
            word = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// The whole text must be a number: "12x" stops at the x and fails. When nothing can be parsed,
// from_chars leaves the target untouched, and since isfinite reads it even then, callers pass an
// initialised one.
template <class T>
bool Number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan", which no event can use.
        if (!std::isfinite(out)) return false;
    }
    return ec == std::errc() && ptr == end;
}

bool ParseLine(const std::vector<std::string>& w, ScriptEvent& e, std::string& why) {
    // The comma operator stores the reason and then yields false, which keeps a refusal to one
    // statement. The event may be half filled by then; Parse drops it.
    if (w.size() < 2) return why = "expected a time and an event", false;
    if (!Number(w[0], e.time) || e.time < 0) return why = "bad time \"" + w[0] + "\"", false;
    const std::string& kind = w[1];
    if (kind == "key") {
        if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) return why = "expected: key down|up NAME", false;
        const auto key = Platform::KeyFromName(w[3]);
        if (!key) return why = "unknown key \"" + w[3] + "\"", false;
        e.type = w[2] == "down" ? ScriptEvent::Type::KeyDown : ScriptEvent::Type::KeyUp;
        e.key = *key;
        return true;
    }
    if (kind == "axis") {
        if (w.size() != 4 || !Number(w[3], e.value)) return why = "expected: axis NAME VALUE", false;
        e.type = ScriptEvent::Type::Axis;
        e.name = w[2];
        return true;
    }
    if (kind == "touch") {
        // The numbers are read before the phase word is looked at, so a mistake in either gives
        // the same message.
        if (w.size() != 6 || !Number(w[3], e.touchId) || !Number(w[4], e.x) || !Number(w[5], e.y))
            return why = "expected: touch down|move|up ID X Y", false;
        if (w[2] == "down")
            e.type = ScriptEvent::Type::TouchDown;
        else if (w[2] == "move")
            e.type = ScriptEvent::Type::TouchMove;
        else if (w[2] == "up")
            e.type = ScriptEvent::Type::TouchUp;
        else
            return why = "expected: touch down|move|up ID X Y", false;
        return true;
    }
    if (kind == "click") {
        if (w.size() != 3) return why = "expected: click OBJECTNAME", false;
        e.type = ScriptEvent::Type::Click;
        e.name = w[2];
        return true;
    }
    why = "unknown event \"" + kind + "\"";
    return false;
}

} // namespace

InputScript InputScript::Parse(std::string_view text, int* errorCount) {
    InputScript script;
    int errors = 0;
    int number = 0;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in the log matches the one an
        // editor shows.
        ++number;
        // getline splits at the line feed only. A carriage return left from Windows line ends
        // would stick to the last word and make "Space" an unknown key.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // The '#' must be the first character after blanks. Later in a line it is an ordinary
        // word, and the word count then gets the line refused.
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptEvent event;
        std::string why;
        const auto words = Words(line);
        if (words.empty()) why = "unterminated quote";
        if (words.empty() || !ParseLine(words, event, why)) {
            Platform::Log::Error("input script line " + std::to_string(number) + ": " + why + " (skipped)");
            ++errors;
            continue;
        }
        script.events_.push_back(std::move(event));
    }
    // Stable: events at the same time keep their written order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    if (errorCount) *errorCount = errors;
    return script;
}

// The target is assigned only after the whole file has been read, so a failed load leaves it as it
// was. Skipped lines do not make the load fail.
bool InputScript::Load(const std::string& path, InputScript& out) {
    const auto fail = [&](const std::string& why) {
        Platform::Log::Error("cannot use the input script \"" + path + "\": " + why);
        return false;
    };
    // Non-blocking, so opening a named pipe returns at once and the check below refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file being
    // read even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) {
        return fail(S_ISDIR(info.st_mode)    ? "it is a directory"
                    : S_ISFIFO(info.st_mode) ? "it is a named pipe, not a file"
                    : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "it is a device, not a file"
                                                                     : "it is not a regular file");
    }
    const auto tooBig = [&] {
        // The shift by 20 turns bytes into megabytes: 4194304 becomes 4.
        return fail("it holds more than " + std::to_string(MaxBytes >> 20) + " MB; a script may hold at most that");
    };
    if (std::uintmax_t(info.st_size) > MaxBytes) return tooBig();
    // Read to the end rather than to st_size: some files report 0 (or grow while being read).
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        text.append(buffer, std::size_t(n));
        // Checked after each chunk, so the text never grows beyond the limit by more than one
        // buffer.
        if (text.size() > MaxBytes) return tooBig();
    }
    out = Parse(text);
    return true;
}

void InputScript::ApplyDue(double now, Platform::Input& input, Platform::Runtime& runtime) {
    // Runs before the due events, so a key up due in this frame comes after the renewed press and
    // still ends the hold.
    for (Platform::Key key : held_)
        if (!input.GetKey(key)) input.KeyDown(key);
    // A small tolerance so an event written at 0.5 lands in the frame that ends at 0.5.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        const ScriptEvent& e = events_[next_++];
        using T = ScriptEvent::Type;
        switch (e.type) {
        case T::KeyDown:
            input.KeyDown(e.key);
            if (std::find(held_.begin(), held_.end(), e.key) == held_.end()) held_.push_back(e.key);
            break;
        case T::KeyUp:
            input.KeyUp(e.key);
            std::erase(held_, e.key);
            break;
        case T::Axis: input.SetAxis(e.name, e.value); break;
        case T::TouchDown: input.TouchDown(e.touchId, {e.x, e.y}); break;
        case T::TouchMove: input.TouchMove(e.touchId, {e.x, e.y}); break;
        case T::TouchUp: input.TouchUp(e.touchId, {e.x, e.y}); break;
        // A click does not go through the input: the button's handler runs right here. If no
        // button is ready the event is used up with a warning and not tried again in later frames.
        case T::Click:
            if (!ClickObject(runtime, e.name))
                Platform::Log::Warning("input script: no active button on an object named \"" + e.name + "\"");
            break;
        }
    }
}

bool ClickObject(Platform::Runtime& runtime, std::string_view name) {
    Platform::Clickable* target = nullptr;
    // Returning true continues the walk. Several objects may share the name, so one without a
    // usable button does not end the search.
    runtime.ForEachActiveObject([&](Platform::GameObject& go) {
        if (go.Name() != name) return true;
        for (size_t i = 0; i < go.ComponentCount() && !target; ++i) {
            Platform::Component& c = go.ComponentAt(i);
            // Clickable is not reached through Component's own type, hence the cast across; the
            // component itself is still needed for the enabled test.
            auto* clickable = dynamic_cast<Platform::Clickable*>(&c);
            if (clickable && c.IsActiveAndEnabled() && clickable->IsClickable()) target = clickable;
        }
        return target == nullptr;
    });
    if (!target) return false;
    // Clicked after the walk has ended, so a handler that creates or destroys objects does not do
    // so in the middle of it.
    target->Click();
    return true;
}

} // namespace Vordane::App
