#pragma once
// Opening a web address outside the game. Only http and https addresses are opened, and never
// through a shell: the desktop's opener (xdg-open) gets the address as its one argument. A runtime
// without a renderer (headless runs, tests) opens nothing unless an opener is injected for it.
#include <functional>
#include <string>
#include <string_view>

namespace Platform {
class Runtime;
}

namespace Vordane {

// Gets an address that has passed IsWebAddress; true when it was handed on.
using LinkOpener = std::function<bool(const std::string& address)>;

// "http://" or "https://" (any case), a host, and no spaces or control bytes.
bool IsWebAddress(std::string_view address);

// The runtime's opener; an empty one restores the default (the desktop's, in windowed runs only).
void SetLinkOpener(Platform::Runtime& runtime, LinkOpener opener);

// Checks the address and hands it to the current runtime's opener. A refused address is a warning.
bool OpenLink(std::string_view address);

// Starts xdg-open with the address as its argument (fork and exec, detached, no shell). False when
// it could not be started.
bool OpenWithDesktop(const std::string& address);

} // namespace Vordane
