/*
 * Converts calendar dates to and from a count of milliseconds since 0001-01-01, so that adding and
 * subtracting times is plain integer arithmetic. Dates pass through a day number in both
 * directions, and text and the system clock fill the same fields. The conversions to a count do
 * not check their fields; IsValid does that.
 */
#include "platform/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Platform {
namespace {

// Days from 0001-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, with March as 0: April gives (153 + 2) / 5 = 31, May (306 + 2) / 5 =
    // 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306; // 0000-03-01 based → shift to 0001-01-01
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing. On the last day of a 400-year era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399, where 146096 / 365 would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month indexes the table directly, so it must be 1 to 12; IsValid tests that before
    // calling.
    return m == 2 && leap ? 29 : days[m - 1];
}

constexpr int64_t MsPerDay = 86'400'000;

} // namespace

int64_t DateTime::TotalMilliseconds() const {
    const int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1, 1, 1);
    return days * MsPerDay + ((hour * 60 + minute) * 60 + second) * int64_t(1000) + millisecond;
}

DateTime DateTime::FromTotalMilliseconds(int64_t ms) {
    int64_t days = ms / MsPerDay;
    int64_t rest = ms % MsPerDay;
    // Division truncates toward zero, so a negative count is moved to the day before: -1 ms
    // becomes day -1 at 23:59:59.999.
    if (rest < 0) {
        rest += MsPerDay;
        --days;
    }
    DateTime t;
    CivilFromDays(days + DaysFromCivil(1, 1, 1), t.year, t.month, t.day);
    t.hour = int(rest / 3'600'000);
    t.minute = int(rest / 60'000 % 60);
    t.second = int(rest / 1000 % 60);
    t.millisecond = int(rest % 1000);
    return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Rounds to the nearest millisecond: 0.0016 s adds 2 ms.
    return FromTotalMilliseconds(TotalMilliseconds() + int64_t(std::llround(seconds * 1000.0)));
}

double DateTime::SecondsSince(const DateTime& other) const {
    return double(TotalMilliseconds() - other.TotalMilliseconds()) / 1000.0;
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

std::string DateTime::ToInvariantString() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return buffer;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
    DateTime t;
    char tail = 0;
    const std::string copy(text);
    const int n = std::sscanf(copy.c_str(), "%d/%d/%d %d:%d:%d%c", &t.month, &t.day, &t.year, &t.hour, &t.minute,
                              &t.second, &tail);
    // The extra %c catches trailing text: "01/02/2026 10:00:00x" converts 7 items and is rejected.
    // Milliseconds are not in the text and stay 0.
    if (n != 6 || !t.IsValid()) return std::nullopt;
    return t;
}

DateTime SystemWallClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // tm has no fraction of a second, so it comes from the same reading; a second reading could
    // fall in the next second.
    t.millisecond =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

} // namespace Platform
