/*
 * Checks a web address and passes it to whatever opens links for the current runtime. OpenLink
 * refuses bad addresses first, then prefers an injected opener, then requires a renderer, and
 * finally falls to OpenWithDesktop. That one locates xdg-open on the search path and starts it in
 * a detached process. Failures are reported as false, so callers need no exception handling for a
 * refused link.
 */
#include "Scripts/UI/LinkOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace Vordane {
namespace {

// An empty function here means that no opener was injected and the default route applies.
struct LinkOpenerState {
    LinkOpener opener;
};

// Folds only the text, so the prefix must be given in lower case. The folding covers plain A to Z
// and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The opener's full path, found before forking so the child only has to exec.
std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    // The fallback list applies when PATH is unset; a PATH that is set but empty searches nothing
    // and yields an empty result.
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // An empty entry traditionally means the current directory; skipping it keeps a program
        // lying there from being picked.
        if (dir.empty()) continue;
        std::string candidate = std::string(dir) + "/" + std::string(program);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

} // namespace

bool IsWebAddress(std::string_view address) {
    size_t hostStart = 0;
    if (StartsWithNoCase(address, "https://")) hostStart = 8;
    else if (StartsWithNoCase(address, "http://")) hostStart = 7;
    else return false;
    if (hostStart >= address.size() || address[hostStart] == '/') return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
    // control-byte test. As written, they pass.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

void SetLinkOpener(Platform::Runtime& runtime, LinkOpener opener) {
    runtime.State<LinkOpenerState>().opener = std::move(opener);
}

bool OpenLink(std::string_view address) {
    if (!IsWebAddress(address)) {
        Platform::Log::Warning("link: refused to open \"" + std::string(address) + "\"; only http and https addresses open");
        return false;
    }
    const std::string text(address);
    Platform::Runtime* runtime = Platform::Runtime::Current();
    if (!runtime) return false;
    // Asked before the renderer check, so an injected opener also works in headless runs; its
    // result is returned unchanged.
    if (const LinkOpener& injected = runtime->State<LinkOpenerState>().opener) return injected(text);
    if (!runtime->GetService<Platform::Renderer>()) {
        Platform::Log::Info("link: no window, not opening " + text);
        return false;
    }
    return OpenWithDesktop(text);
}

bool OpenWithDesktop(const std::string& address) {
    const std::string program = FindOnPath("xdg-open");
    if (program.empty()) {
        Platform::Log::Warning("link: xdg-open not found; cannot open " + address);
        return false;
    }
    // execv takes an array of non-const, null-terminated strings. The copies are made before the
    // fork because allocating memory in the child is not async-signal-safe.
    std::vector<char> programArg(program.begin(), program.end()), addressArg(address.begin(), address.end());
    programArg.push_back('\0');
    addressArg.push_back('\0');
    char* const argv[] = {programArg.data(), addressArg.data(), nullptr};
    // Two forks: the middle child exits at once and is reaped here, so the opener belongs to init and
    // never lingers as a zombie of the game. Between fork and exec only async-signal-safe calls.
    const pid_t child = ::fork();
    if (child < 0) {
        Platform::Log::Warning("link: could not start xdg-open for " + address);
        return false;
    }
    if (child == 0) {
        const pid_t opener = ::fork();
        if (opener == 0) {
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }
    // A signal can interrupt the wait, so it is retried on EINTR. The wait is short because the
    // middle child exits right after its own fork, with 0 if that fork worked and 1 if not.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!started) Platform::Log::Warning("link: could not start xdg-open for " + address);
    return started;
}

} // namespace Vordane
