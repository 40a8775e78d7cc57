#pragma once
// Local calendar date and time (no time zone attached), and the injectable wall clock that reads it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    // Seconds since 0001-01-01 00:00:00 of the same (local) calendar; differences are exact.
    int64_t TotalMilliseconds() const;
    static DateTime FromTotalMilliseconds(int64_t ms);
    DateTime AddSeconds(double seconds) const;
    // this − other, in seconds.
    double SecondsSince(const DateTime& other) const;
    bool IsValid() const;

    // Invariant general form "MM/dd/yyyy HH:mm:ss", and its parser (strict; nullopt on any fault).
    std::string ToInvariantString() const;
    static std::optional<DateTime> ParseInvariant(std::string_view text);

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime& a, const DateTime& b) {
        return a.TotalMilliseconds() <=> b.TotalMilliseconds();
    }
};

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime Now() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    DateTime Now() const override;
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(DateTime now = {2026, 1, 1, 12, 0, 0, 0}) : now_(now) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void AdvanceSeconds(double seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;
};

} // namespace Platform
