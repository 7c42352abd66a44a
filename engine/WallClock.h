#pragma once
// Wall-clock time: UTC and local now, epoch milliseconds, OLE-automation dates. Both the
// time source and the time-zone offset are injectable; every call is safe from any thread.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/DateTime.h"

namespace engine {

class WallClock {
public:
    // Returns UTC now as ticks (100 ns since 0001-01-01).
    using TimeSource = std::function<std::int64_t()>;

    static DateTime UtcNow();
    static DateTime Now();                        // local time by the time-zone offset
    static std::int64_t EpochMilliseconds();      // UTC now, milliseconds since 1970-01-01

    // A Local time is taken to UTC first, any other kind counts as UTC; sub-millisecond ticks are floored.
    static std::int64_t ToEpochMilliseconds(const DateTime& time);
    // False when the result would fall outside the calendar's range.
    static bool TryFromEpochMilliseconds(std::int64_t ms, DateTime& utc);
    // Out of range logs an error and gives the epoch (UTC).
    static DateTime FromEpochMilliseconds(std::int64_t ms);

    // Local times come back unchanged; Utc and Unspecified ones are shifted by the offset.
    static DateTime ToLocalTime(const DateTime& time);
    // Utc times come back unchanged; Local and Unspecified ones are shifted back by the offset.
    static DateTime ToUniversalTime(const DateTime& time);

    // Days since 1899-12-30 00:00 with the time of day as the fraction, to the millisecond; the
    // clock value is taken as it stands (no zone conversion). Before 1899-12-30 the whole part
    // counts days backwards and the fraction still runs forwards (-1.25 is 1899-12-29 06:00).
    // The zero DateTime gives 0; other dates before the year 100 fail.
    static bool TryToOADate(const DateTime& time, double& oaDate);
    static double ToOADate(const DateTime& time);   // failure logs an error and gives 0
    // Accepts -657435 < oaDate < 2958466; rounds to the nearest millisecond.
    static bool TryFromOADate(double oaDate, DateTime& time);
    static DateTime FromOADate(double oaDate);      // failure logs an error and gives 1899-12-30

    // Time source: the system clock unless one is set. Tests drive it.
    static void SetTimeSource(TimeSource source);
    static void ResetTimeSource();

    // Time-zone offset from UTC in minutes (local = UTC + offset); the system's zone unless set.
    static void SetTimeZoneOffset(std::optional<int> minutes);
    static int TimeZoneOffsetMinutes(const DateTime& utc);

    // "yyyy-MM-dd HH:mm:ss"
    static std::string FormatIso(const DateTime& time) { return time.ToIsoString(); }
};

} // namespace engine
