/*
 * Converts between a tick count and calendar fields, and reads and prints dates. Ticks lead: a new
 * value is worked out as ticks and goes through TryFromTicks, which checks the range and derives
 * the fields, so the two stay in step. Calendar fields enter through TryMake, which checks them
 * before any day is counted, while the arithmetic methods clamp at the ends of the range instead
 * of failing. Text is read by small helpers that eat a string_view from the front.
 */
#include "engine/DateTime.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

// Days of the year before each month, row 1 for leap years. The 13th entry, the whole year's
// length, closes the month search in FillFields and gives December its length in DaysInMonth.
constexpr int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;

// Counts days with 0001-01-01 as day 0; the full years before this one give the leap days. For
// 1970-01-01: 1969 * 365 + 492 - 19 + 4 = 719162, which times TicksPerDay is EpochTicks.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[DateTime::IsLeapYear(year) ? 1 : 0][month - 1] + day - 1;
}

void FillFields(DateTime& t) {
    std::int64_t days = t.ticks / DateTime::TicksPerDay;
    const int n400 = static_cast<int>(days / kDaysPer400Years);
    days %= kDaysPer400Years;
    int n100 = static_cast<int>(days / kDaysPer100Years);
    // Four centuries of 36524 days fall one day short of the cycle, so its last day would count as
    // century 4. Day 146096 divides to 4; held at 3, it comes out as 0400-12-31 instead of a day
    // in year 401.
    if (n100 == 4) n100 = 3;   // last day of a 400-year cycle
    days -= static_cast<std::int64_t>(n100) * kDaysPer100Years;
    const int n4 = static_cast<int>(days / kDaysPer4Years);
    days %= kDaysPer4Years;
    int n1 = static_cast<int>(days / 365);
    if (n1 == 4) n1 = 3;       // last day of a leap cycle
    days -= static_cast<std::int64_t>(n1) * 365;
    t.year = n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1;
    const int* before = kDaysBeforeMonth[DateTime::IsLeapYear(t.year) ? 1 : 0];
    int m = 1;
    while (days >= before[m]) ++m;
    t.month = m;
    t.day = static_cast<int>(days - before[m - 1]) + 1;
    const std::int64_t tod = t.ticks % DateTime::TicksPerDay;
    t.hour = static_cast<int>(tod / DateTime::TicksPerHour);
    t.minute = static_cast<int>(tod / DateTime::TicksPerMinute % 60);
    t.second = static_cast<int>(tod / DateTime::TicksPerSecond % 60);
    t.millisecond = static_cast<int>(tod / DateTime::TicksPerMillisecond % 1000);
}

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

void AppendPadded(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// --- parsing helpers
bool ReadNumber(std::string_view& s, int minDigits, int maxDigits, int& value) {
    // Stops at maxDigits and leaves further digits in s, where the caller's next ReadChar trips
    // over them. Callers ask for at most 4 digits, so value cannot overflow. s has moved on even
    // when the result is false.
    int n = 0;
    value = 0;
    while (n < maxDigits && !s.empty() && s.front() >= '0' && s.front() <= '9') {
        value = value * 10 + (s.front() - '0');
        s.remove_prefix(1);
        ++n;
    }
    return n >= minDigits;
}

bool ReadChar(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "HH:mm[:ss[.fffffff]]" into hour, minute, second and ticks of the fraction.
bool ReadTime(std::string_view& s, int& hour, int& minute, int& second, std::int64_t& fraction) {
    second = 0;
    fraction = 0;
    if (!ReadNumber(s, 1, 2, hour) || !ReadChar(s, ':') || !ReadNumber(s, 2, 2, minute)) return false;
    if (ReadChar(s, ':')) {
        if (!ReadNumber(s, 2, 2, second)) return false;
        if (ReadChar(s, '.')) {
            std::int64_t scale = DateTime::TicksPerSecond;
            int digits = 0;
            while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
                // Each digit is worth a tenth of the one before: ".25" adds 2 * 1000000 and 5 *
                // 100000, 2500000 ticks. Digits after the seventh are below one tick, so they are
                // read over and dropped.
                if (digits < 7) {
                    scale /= 10;
                    fraction += (s.front() - '0') * scale;
                }
                ++digits;
                s.remove_prefix(1);
            }
            if (digits == 0) return false;
        }
    }
    return true;
}

} // namespace

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    const int* before = kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0];
    return before[month] - before[month - 1];
}

bool DateTime::TryFromTicks(std::int64_t t, DateTimeKind k, DateTime& out) {
    if (t < 0 || t > MaxTicks) return false;
    DateTime result;
    result.ticks = t;
    result.kind = k;
    FillFields(result);
    out = result;
    return true;
}

DateTime DateTime::FromTicks(std::int64_t t, DateTimeKind k) {
    DateTime result;
    TryFromTicks(t < 0 ? 0 : (t > MaxTicks ? MaxTicks : t), k, result);
    return result;
}

bool DateTime::TryMake(int y, int mo, int d, int h, int mi, int s, int ms, DateTimeKind k, DateTime& out) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return false;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
    const std::int64_t t = DaysFromCivil(y, mo, d) * TicksPerDay + h * TicksPerHour + mi * TicksPerMinute +
                           s * TicksPerSecond + ms * TicksPerMillisecond;
    return TryFromTicks(t, k, out);
}

DateTime DateTime::Make(int y, int mo, int d, int h, int mi, int s, int ms, DateTimeKind k) {
    DateTime result;
    if (!TryMake(y, mo, d, h, mi, s, ms, k, result)) {
        Logger::LogError("DateTime: fields out of range");
        return FromTicks(0, k);
    }
    return result;
}

// Day 0, 0001-01-01, is a Monday, hence the 1. For 1970-01-01, (719162 + 1) % 7 is 4, Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks / TicksPerDay + 1) % 7); }

int DateTime::DayOfYear() const { return kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0][month - 1] + day; }

DateTime DateTime::AddTicks(std::int64_t delta) const {
    // Compares against the room left rather than adding first, as the sum could overflow.
    if (delta > 0 && ticks > MaxTicks - delta) return FromTicks(MaxTicks, kind);
    if (delta < 0 && ticks < -delta) return FromTicks(0, kind);
    return FromTicks(ticks + delta, kind);
}

DateTime DateTime::AddMilliseconds(double ms) const {
    // Whole milliseconds, halves away from zero.
    if (std::isnan(ms)) return *this;
    // One more than the whole range in milliseconds, so a shift this large leaves it from any
    // start. The tests come before the cast because converting a double too large for int64,
    // infinity included, is undefined.
    const double limit = static_cast<double>(MaxTicks / TicksPerMillisecond) + 1.0;
    const double rounded = std::trunc(ms + (ms >= 0.0 ? 0.5 : -0.5));
    if (rounded >= limit) return FromTicks(MaxTicks, kind);
    if (rounded <= -limit) return FromTicks(0, kind);
    return AddTicks(static_cast<std::int64_t>(rounded) * TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int months) const {
    // Months counted from year 0, so January of year 1 is 12. 2023-01-31 plus one month gives
    // 24277: year 2023, remainder 1, February, and the day drops from 31 to 28. 64 bits keep a
    // large months from overflowing.
    const std::int64_t index = static_cast<std::int64_t>(year) * 12 + (month - 1) + months;
    if (index < 12) return FromTicks(0, kind);
    if (index >= 10000LL * 12) return FromTicks(MaxTicks, kind);
    const int y = static_cast<int>(index / 12);
    const int mo = static_cast<int>(index % 12) + 1;
    const int d = std::min(day, DaysInMonth(y, mo));
    DateTime date;
    // Built at midnight from fields already in range, then given back the time of day, including
    // ticks below a millisecond, which TryMake could not take.
    TryMake(y, mo, d, 0, 0, 0, 0, kind, date);
    return date.AddTicks(TimeOfDayTicks());
}

std::string DateTime::ToString(std::string_view pattern) const {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
            case 'y':
                if (n <= 2) {
                    AppendPadded(out, year % 100, n);
                } else {
                    AppendPadded(out, year, n);
                }
                break;
            case 'M':
                if (n <= 2) {
                    AppendPadded(out, month, n);
                } else {
                    std::string name = kMonthNames[month - 1];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'd':
                if (n <= 2) {
                    AppendPadded(out, day, n);
                } else {
                    std::string name = kDayNames[DayOfWeek()];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H': AppendPadded(out, hour, n > 2 ? 2 : n); break;
            // Hours 0 and 12 both show as 12, and 15 as 3.
            case 'h': AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n > 2 ? 2 : n); break;
            case 'm': AppendPadded(out, minute, n > 2 ? 2 : n); break;
            case 's': AppendPadded(out, second, n > 2 ? 2 : n); break;
            case 'f': {
                const int digits = n > 7 ? 7 : n;
                std::int64_t frac = ticks % TicksPerSecond;
                // Drops the digits not asked for without rounding: a fraction of 1234567 ticks
                // under "fff" is divided four times and gives 123.
                for (int k = digits; k < 7; ++k) frac /= 10;
                AppendPadded(out, frac, digits);
                break;
            }
            case 't': {
                const char* mark = hour < 12 ? "AM" : "PM";
                out += n == 1 ? std::string(1, mark[0]) : std::string(mark);
                break;
            }
            case '\'':
            case '"': {
                // An unclosed quote runs to the end of the pattern. Below, i is set past the
                // closing quote, so continue must skip the usual step by run.
                std::size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos) end = pattern.size();
                out.append(pattern.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

bool DateTime::TryParse(std::string_view s, DateTime& out) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    std::int64_t fraction = 0;
    DateTimeKind k = DateTimeKind::Unspecified;
    std::string_view rest = s;
    int first = 0;
    // The first number is read before the form is known: a dash after it makes it the year, a
    // slash the month.
    if (!ReadNumber(rest, 1, 4, first)) return false;
    if (ReadChar(rest, '-')) {   // yyyy-MM-dd
        y = first;
        if (!ReadNumber(rest, 2, 2, mo) || !ReadChar(rest, '-') || !ReadNumber(rest, 2, 2, d)) return false;
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == 'T')) {
            rest.remove_prefix(1);
            if (!ReadTime(rest, h, mi, sec, fraction)) return false;
        }
        if (ReadChar(rest, 'Z')) k = DateTimeKind::Utc;
    } else if (ReadChar(rest, '/')) {   // M/d/yyyy
        mo = first;
        if (!ReadNumber(rest, 1, 2, d) || !ReadChar(rest, '/') || !ReadNumber(rest, 4, 4, y)) return false;
        if (ReadChar(rest, ' ')) {
            if (!ReadTime(rest, h, mi, sec, fraction)) return false;
            if (ReadChar(rest, ' ')) {
                if (rest == "AM" || rest == "PM") {
                    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15; hours 0 and 13 do not
                    // go with a mark.
                    if (h < 1 || h > 12) return false;
                    h = (h % 12) + (rest == "PM" ? 12 : 0);
                    rest = {};
                } else {
                    return false;
                }
            }
        }
    } else {
        return false;
    }
    if (!rest.empty()) return false;
    DateTime base;
    if (!TryMake(y, mo, d, h, mi, sec, 0, k, base)) return false;
    // The fraction is added as ticks because TryMake takes whole milliseconds only. It stays under
    // one second, so even 9999-12-31 23:59:59.9999999 ends exactly at MaxTicks.
    return TryFromTicks(base.ticks + fraction, k, out);
}

} // namespace engine
