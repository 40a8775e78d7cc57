#include <csignal>
#include <iostream>

#include "app/GameHost.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write should fail, so the settings store takes its
    // full-disk path and says so, rather than the process dying without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = Vordane::App::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "vordane: " << parsed.error << "\n\n" << Vordane::App::UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << Vordane::App::UsageText();
        return 0;
    }
    return Vordane::App::RunGame(parsed.options, std::cout);
}
