#include "app/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Vordane::App {

double SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the command name
    // (field 2) may hold spaces, so counting starts after its closing parenthesis.
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return 0.0;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0.0;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    const double elapsed = double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(startTicks) / ticks;
    return elapsed > 0.0 ? elapsed : 0.0;
}

} // namespace Vordane::App
