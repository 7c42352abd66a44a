/*
 * Turns a tick source and a time-zone offset into UTC and local dates, and converts dates to and
 * from epoch milliseconds and OLE-automation day numbers. Reading the time goes through
 * UtcTicksNow and zone shifts go through OffsetMinutesAt; both copy an override out of the shared,
 * mutex-guarded ClockState and use the system when none is set. The Try methods report failure by
 * their return value, while their plain counterparts log an error and return a fallback.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::int64_t kMillisPerDay = 86400000;
constexpr std::int64_t kOADateOffsetTicks = 693593LL * DateTime::TicksPerDay;   // 1899-12-30
constexpr std::int64_t kOADateMinTicks = 36159LL * DateTime::TicksPerDay;       // 0100-01-01
constexpr std::int64_t kMaxMillis = 3652059LL * kMillisPerDay;                 // 10000-01-01
constexpr double kOADateMax = 2958466.0;
constexpr double kOADateMin = -657435.0;

// An empty source or offset means that the system's own is used. Both are read and written only
// with mutex held.
struct ClockState {
    std::mutex mutex;
    WallClock::TimeSource source;
    std::optional<int> zoneOffsetMinutes;
};

ClockState& State() {
    static ClockState* state = new ClockState();   // never destroyed: threads may stamp at exit
    return *state;
}

std::int64_t SystemUtcTicks() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds over 100 are ticks, and EpochTicks moves the origin from 1970 to the calendar's
    // start.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 + DateTime::EpochTicks;
}

// Plain division rounds towards zero, which would put times just before 1970 in the wrong unit: -1
// / 10000 is 0, while this gives -1. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int SystemOffsetMinutes(std::int64_t utcTicks) {
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::EpochTicks, DateTime::TicksPerSecond));
    std::tm local{};
    // localtime_r writes to the caller's buffer, so threads do not share a result. A failed lookup
    // counts as UTC.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    // tm_gmtoff is in seconds east of UTC with daylight saving included: 7200 gives 120.
    return static_cast<int>(local.tm_gmtoff / 60);
}

int OffsetMinutesAt(std::int64_t utcTicks) {
    std::optional<int> fixed;
    {
        ClockState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        fixed = state.zoneOffsetMinutes;
    }
    return fixed ? *fixed : SystemOffsetMinutes(utcTicks);
}

std::int64_t UtcTicksNow() {
    WallClock::TimeSource source;
    {
        ClockState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        // Copied under the lock but called after its release, so a source that itself uses
        // WallClock does not deadlock, and replacing the source cannot destroy one that is
        // running.
        source = state.source;
    }
    return source ? source() : SystemUtcTicks();
}

} // namespace

DateTime WallClock::UtcNow() { return DateTime::FromTicks(UtcTicksNow(), DateTimeKind::Utc); }

DateTime WallClock::Now() { return ToLocalTime(UtcNow()); }

std::int64_t WallClock::EpochMilliseconds() { return ToEpochMilliseconds(UtcNow()); }

std::int64_t WallClock::ToEpochMilliseconds(const DateTime& time) {
    const DateTime utc = time.kind == DateTimeKind::Local ? ToUniversalTime(time) : time;
    return FloorDiv(utc.ticks - DateTime::EpochTicks, DateTime::TicksPerMillisecond);
}

bool WallClock::TryFromEpochMilliseconds(std::int64_t ms, DateTime& utc) {
    constexpr std::int64_t minMs = -DateTime::EpochTicks / DateTime::TicksPerMillisecond;
    constexpr std::int64_t maxMs = (DateTime::MaxTicks - DateTime::EpochTicks) / DateTime::TicksPerMillisecond;
    // Checking before the multiplication below keeps that product from overflowing.
    if (ms < minMs || ms > maxMs) return false;
    return DateTime::TryFromTicks(DateTime::EpochTicks + ms * DateTime::TicksPerMillisecond, DateTimeKind::Utc, utc);
}

DateTime WallClock::FromEpochMilliseconds(std::int64_t ms) {
    DateTime utc;
    if (!TryFromEpochMilliseconds(ms, utc)) {
        Logger::LogError("WallClock: epoch milliseconds out of range: " + std::to_string(ms));
        return DateTime::FromTicks(DateTime::EpochTicks, DateTimeKind::Utc);
    }
    return utc;
}

DateTime WallClock::ToLocalTime(const DateTime& time) {
    if (time.kind == DateTimeKind::Local) return time;
    const std::int64_t offset = OffsetMinutesAt(time.ticks) * DateTime::TicksPerMinute;
    DateTime local = DateTime::FromTicks(time.ticks, DateTimeKind::Local).AddTicks(offset);
    return local;
}

DateTime WallClock::ToUniversalTime(const DateTime& time) {
    if (time.kind == DateTimeKind::Utc) return time;
    // The offset in force at the instant this local time names (first guess from the local ticks).
    const std::int64_t guess = OffsetMinutesAt(time.ticks) * DateTime::TicksPerMinute;
    // The first guess read local ticks as UTC and can fall on the wrong side of a daylight-saving
    // change, so the offset is looked up again at the corrected instant. With a fixed offset of
    // 120 both agree, and 12:00 becomes 10:00 UTC.
    const std::int64_t offset = OffsetMinutesAt(time.ticks - guess) * DateTime::TicksPerMinute;
    return DateTime::FromTicks(time.ticks, DateTimeKind::Utc).AddTicks(-offset);
}

int WallClock::TimeZoneOffsetMinutes(const DateTime& utc) { return OffsetMinutesAt(utc.ticks); }

bool WallClock::TryToOADate(const DateTime& time, double& oaDate) {
    std::int64_t ticks = time.ticks;
    if (ticks == 0) {
        oaDate = 0.0;
        return true;
    }
    // Ticks within the first day carry no date, so they move to the base day: 06:00 gives 0.25.
    if (ticks < DateTime::TicksPerDay) ticks += kOADateOffsetTicks;   // a time of day alone
    if (ticks < kOADateMinTicks) return false;
    std::int64_t ms = (ticks - kOADateOffsetTicks) / DateTime::TicksPerMillisecond;
    if (ms < 0) {
        // Negative dates: whole days count back, the fraction of the day still counts forward.
        const std::int64_t frac = ms % kMillisPerDay;
        // For 1899-12-29 06:00, ms is -64800000 and so is frac; subtracting (86400000 - 64800000)
        // * 2 gives -108000000, which is -1.25 days.
        if (frac != 0) ms -= (kMillisPerDay + frac) * 2;
    }
    oaDate = static_cast<double>(ms) / static_cast<double>(kMillisPerDay);
    return true;
}

double WallClock::ToOADate(const DateTime& time) {
    double result = 0.0;
    if (!TryToOADate(time, result)) {
        Logger::LogError("WallClock: date before the year 100 has no OLE-automation form");
        return 0.0;
    }
    return result;
}

bool WallClock::TryFromOADate(double oaDate, DateTime& time) {
    if (!(oaDate < kOADateMax && oaDate > kOADateMin)) return false;   // also NaN
    // The cast cuts towards zero, so half a millisecond is first added away from zero.
    std::int64_t ms = static_cast<std::int64_t>(oaDate * static_cast<double>(kMillisPerDay) + (oaDate >= 0.0 ? 0.5 : -0.5));
    // Undoes the negative form: -1.25 is -108000000 ms with remainder -21600000, and taking that
    // off twice leaves -64800000, which is 06:00 on 1899-12-29.
    if (ms < 0) ms -= (ms % kMillisPerDay) * 2;
    ms += kOADateOffsetTicks / DateTime::TicksPerMillisecond;
    // Rounding can lift a value just under kOADateMax to exactly 10000-01-01, which the earlier
    // range test does not catch.
    if (ms < 0 || ms >= kMaxMillis) return false;
    return DateTime::TryFromTicks(ms * DateTime::TicksPerMillisecond, DateTimeKind::Unspecified, time);
}

DateTime WallClock::FromOADate(double oaDate) {
    DateTime result;
    if (!TryFromOADate(oaDate, result)) {
        Logger::LogError("WallClock: OLE-automation date out of range");
        return DateTime::FromTicks(kOADateOffsetTicks);
    }
    return result;
}

void WallClock::SetTimeSource(TimeSource source) {
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.source = std::move(source);
}

// An empty function tests false in UtcTicksNow, which then reads the system clock.
void WallClock::ResetTimeSource() { SetTimeSource(nullptr); }

void WallClock::SetTimeZoneOffset(std::optional<int> minutes) {
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // std::nullopt goes back to the system's zone; 0 is a real override and means UTC.
    state.zoneOffsetMinutes = minutes;
}

} // namespace engine
