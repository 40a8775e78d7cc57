/*
 * Formats amounts and times for display; minutes are not capped at an hour, so 3725 seconds reads
 * 62:05.
 */
#include "Scripts/UI/ShownValues.h"

#include <cstdio>

#include "platform/core/Format.h"

namespace Vordane {

std::string DollarsText(int dollars) { return "$" + Platform::FormatNumber(dollars, "N0"); }

std::string MinutesSecondsText(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

} // namespace Vordane
