#pragma once
// A calendar date and time: Gregorian, 0001-01-01 to 9999-12-31, 100 ns ticks.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;
    static constexpr std::int64_t MaxTicks = 3155378975999999999;   // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t EpochTicks = 621355968000000000;  // 1970-01-01 00:00:00

    // Fields follow ticks; build through the functions below to keep them in step.
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    std::int64_t ticks = 0;   // since 0001-01-01 00:00:00
    DateTimeKind kind = DateTimeKind::Unspecified;

    // False (and `out` untouched) when ticks fall outside 0..MaxTicks.
    static bool TryFromTicks(std::int64_t ticks, DateTimeKind kind, DateTime& out);
    // Out-of-range ticks are clamped into range.
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // False when any field is out of its calendar range.
    static bool TryMake(int year, int month, int day, int hour, int minute, int second, int millisecond,
                        DateTimeKind kind, DateTime& out);
    // Invalid fields log an error and give 0001-01-01 00:00.
    static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int DayOfWeek() const;   // 0 = Sunday
    int DayOfYear() const;   // 1..366
    std::int64_t TimeOfDayTicks() const { return ticks % TicksPerDay; }
    DateTime Date() const { return FromTicks(ticks - TimeOfDayTicks(), kind); }
    // Clamped into range.
    DateTime AddTicks(std::int64_t delta) const;
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double seconds) const { return AddMilliseconds(seconds * 1000.0); }
    DateTime AddDays(double days) const { return AddMilliseconds(days * 86400000.0); }
    // The same day and time that many months later; the day is clamped to the month's length
    // (Jan 31 + 1 month is Feb 28 or 29). Clamped into range.
    DateTime AddMonths(int months) const;

    // Custom pattern: yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f..fffffff tt,
    // quoted literals ('...' or "..."), a backslash escapes one character; everything else is literal.
    std::string ToString(std::string_view pattern) const;
    std::string ToIsoString() const { return ToString("yyyy-MM-dd HH:mm:ss"); }
    // The invariant general form "MM/dd/yyyy HH:mm:ss".
    std::string ToGeneralString() const { return ToString("MM/dd/yyyy HH:mm:ss"); }

    // Reads "yyyy-MM-dd[( |T)HH:mm[:ss[.fffffff]]][Z]" and the general form "M/d/yyyy[ H:mm[:ss][ AM|PM]]",
    // with surrounding white space. A trailing "Z" gives a UTC kind.
    static bool TryParse(std::string_view text, DateTime& out);
};

// Ordered by ticks only, whatever the kind.
inline bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
inline std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }

} // namespace engine
