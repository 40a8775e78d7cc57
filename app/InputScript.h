#pragma once
// A timed input script for headless runs, one event per line:
//   <seconds> key down|up NAME        keys by SDL name: Up, Down, Left, Right, Space, C, Escape ...
//   <seconds> axis NAME VALUE         holds a named axis ("Vertical", "Horizontal") at VALUE
//   <seconds> touch down|move|up ID X Y
//   <seconds> click OBJECTNAME        clicks the active button on the object with that name
// Blank lines and lines starting with '#' are ignored. Names with spaces may be quoted ("Left Shift").
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"

namespace Platform {
class Input;
class Runtime;
} // namespace Platform

namespace Vordane::App {

struct ScriptEvent {
    enum class Type { KeyDown, KeyUp, Axis, TouchDown, TouchMove, TouchUp, Click };
    double time = 0.0;
    Type type = Type::KeyDown;
    Platform::Key key = Platform::Key::Unknown;
    std::string name; // axis or object name
    float value = 0.0f;
    int touchId = 0;
    float x = 0.0f, y = 0.0f;
};

class InputScript {
public:
    // The most a script file may hold: far more than any hand-written or recorded run needs.
    static constexpr std::size_t MaxBytes = std::size_t(4) << 20;

    // Lines that cannot be read are reported in the log with their number and skipped.
    static InputScript Parse(std::string_view text, int* errorCount = nullptr);
    // Reads and parses a regular file of at most MaxBytes; anything else (a folder, a pipe, a device,
    // a bigger file, a missing one) is refused with one error line giving the reason.
    static bool Load(const std::string& path, InputScript& out);

    const std::vector<ScriptEvent>& Events() const { return events_; }

    // Applies, in order, every event due at or before `now` that has not been applied yet.
    void ApplyDue(double now, Platform::Input& input, Platform::Runtime& runtime);
    bool Finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    // Keys the script holds down. A window that loses focus releases every key, which must not end
    // a hold the script still means (a window run would then differ from a headless one).
    std::vector<Platform::Key> held_;
};

// Clicks the first clickable component on the active object of that name. False if there is none.
bool ClickObject(Platform::Runtime& runtime, std::string_view name);

} // namespace Vordane::App
