#pragma once
// How the game writes money and times on every screen, so no two screens say them differently:
// dollars as "$8,000", a time as "1:05" (minutes, then two-digit seconds).
#include <string>

namespace Vordane {

std::string DollarsText(int dollars);
// Whole seconds; a negative time shows as 0:00.
std::string MinutesSecondsText(int seconds);

} // namespace Vordane
