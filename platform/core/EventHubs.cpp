/*
 * Keeps one process-wide list of hubs, which registrations fill once per name and the other calls
 * walk to report or clear remaining listeners.
 */
#include "platform/core/EventHubs.h"

namespace Platform {
namespace {
// A function-local static is built on first use, so a hub registering from another file's static
// initialiser finds a constructed vector.
std::vector<EventHubs::Hub>& Hubs() {
    static std::vector<EventHubs::Hub> hubs; // filled during static initialisation, read-only after
    return hubs;
}
} // namespace

void EventHubs::Register(const Hub& hub) {
    for (const Hub& known : Hubs())
        if (known.name == hub.name) return; // one hub seen from several translation units
    Hubs().push_back(hub);
}

const std::vector<EventHubs::Hub>& EventHubs::All() { return Hubs(); }

std::string EventHubs::Leftovers() {
    std::string out;
    for (const Hub& hub : Hubs())
        if (const size_t n = hub.listenerCount(); n > 0) {
            if (!out.empty()) out += ", ";
            out.append(hub.name).append(" ").append(std::to_string(n));
        }
    return out;
}

void EventHubs::ResetAll() {
    for (const Hub& hub : Hubs()) hub.reset();
}

} // namespace Platform
