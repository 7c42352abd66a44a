/*
 * Checks date and time conversion against fixed reference values: ticks to calendar fields, OLE
 * automation day numbers, Unix epoch milliseconds, time zone shifts, formatting and parsing. The
 * fixture swaps the process-wide time source and zone offset for its own values, so tests that
 * read the current time get exact answers, and puts the system ones back afterwards. The last two
 * tests need neither clock nor zone and run without the fixture. Where a conversion can fail, the
 * largest and smallest accepted values are tried beside the first refused ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Log.h"
#include "engine/WallClock.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::WallClock;

namespace {

// The time source, the zone offset and the console switch are shared by the whole process, so
// whatever SetUp changes TearDown has to undo, or later tests would run on this fixture's clock.
class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Logger::SetConsoleEnabled(false);
        // The lambda reads now_ at each call, so SetNow takes effect without installing a new
        // source. It holds a pointer to the fixture and must be removed before the fixture is
        // destroyed.
        WallClock::SetTimeSource([this] { return now_; });
        WallClock::SetTimeZoneOffset(0);
    }
    void TearDown() override {
        WallClock::ResetTimeSource();
        // An empty offset means the zone of the system, whereas 0 would pin it to UTC.
        WallClock::SetTimeZoneOffset(std::nullopt);
        engine::Logger::SetConsoleEnabled(true);
    }
    void SetNow(const DateTime& utc) { now_ = utc.ticks; }

    std::int64_t now_ = 0;
};

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime::Make(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}

} // namespace

TEST_F(WallClockTest, OleAutomationDates) {
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2. The 100 years from there hold 36500 days plus
    // 24 leap days, which gives 36526.
    EXPECT_EQ(WallClock::ToOADate(Utc(2000, 1, 1)), 36526.0);
    EXPECT_EQ(WallClock::FromOADate(36526.0), Utc(2000, 1, 1));

    struct Case { DateTime time; double oa; };
    // Before day 0 the fraction still counts forward from midnight: -1.25 is day -1, 1899-12-29,
    // plus a quarter of a day, so 06:00. The fractions used here are exact in binary, which is why
    // doubles can be compared with EXPECT_EQ.
    const Case fixed[] = {
        {Utc(1899, 12, 30), 0.0},
        {Utc(1899, 12, 30, 12), 0.5},
        {Utc(1899, 12, 29, 6), -1.25},   // whole days back, fraction forward
        {Utc(1899, 12, 29), -1.0},
        {Utc(1900, 1, 1), 2.0},
        {Utc(2000, 1, 1, 18), 36526.75},
    };
    for (const Case& c : fixed) {
        EXPECT_EQ(WallClock::ToOADate(c.time), c.oa) << c.time.ToIsoString();
        EXPECT_EQ(WallClock::FromOADate(c.oa), c.time) << c.oa;
    }

    // Picked for the edges: both ends of the accepted range, one millisecond past a midnight, and
    // the last millisecond of a day before day 0, where the value comes very close to -2 but must
    // not slip to the next whole day.
    const DateTime roundTrips[] = {Utc(2023, 6, 15, 13, 45, 30, 123), Utc(1800, 3, 4, 5, 6, 7, 890),
                                   Utc(1899, 12, 29, 23, 59, 59, 999), Utc(100, 1, 1),
                                   Utc(9999, 12, 31, 23, 59, 59, 999), Utc(1970, 1, 1, 0, 0, 0, 1)};
    for (const DateTime& t : roundTrips) {
        double oa = 0.0;
        ASSERT_TRUE(WallClock::TryToOADate(t, oa)) << t.ToIsoString();
        DateTime back;
        ASSERT_TRUE(WallClock::TryFromOADate(oa, back)) << oa;
        // Ticks are compared, so an error smaller than a millisecond would show as well.
        EXPECT_EQ(back.ticks, t.ticks) << t.ToString("yyyy-MM-dd HH:mm:ss.fff") << " via " << oa;
    }

    // A time of day alone counts from 1899-12-30; the zero date is 0; before the year 100 fails.
    EXPECT_EQ(WallClock::ToOADate(DateTime::FromTicks(6 * DateTime::TicksPerHour)), 0.25);
    EXPECT_EQ(WallClock::ToOADate(DateTime{}), 0.0);
    double oa = 1.0;
    EXPECT_FALSE(WallClock::TryToOADate(Utc(99, 12, 31), oa));
    DateTime t;
    // 2958465 is 9999-12-31 and -657434 is 0100-01-01, so the first two values lie one day outside
    // either end. NaN makes every ordered comparison false, so a range check must be written to
    // refuse it.
    for (double bad : {2958466.0, -657435.0, std::nan(""), 1e300}) EXPECT_FALSE(WallClock::TryFromOADate(bad, t)) << bad;
}

TEST_F(WallClockTest, NowEpochAndInjectedZone) {
    SetNow(Utc(2024, 2, 29, 23, 30, 15, 250));
    EXPECT_EQ(WallClock::UtcNow(), Utc(2024, 2, 29, 23, 30, 15, 250));
    EXPECT_EQ(WallClock::UtcNow().kind, DateTimeKind::Utc);
    EXPECT_EQ(WallClock::EpochMilliseconds(), 1709249415250);

    WallClock::SetTimeZoneOffset(330);   // +05:30 crosses into March
    DateTime local = WallClock::Now();
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    // 23:30:15 plus 5 h 30 min is 05:00:15 on the next day, and 2024 being a leap year that day is
    // March 1. The text leaves out the 250 ms; the epoch check below shows that they are still
    // there.
    EXPECT_EQ(local.ToIsoString(), "2024-03-01 05:00:15");
    EXPECT_EQ(WallClock::ToUniversalTime(local), WallClock::UtcNow());
    EXPECT_EQ(WallClock::ToEpochMilliseconds(local), 1709249415250);

    WallClock::SetTimeZoneOffset(-480);
    EXPECT_EQ(WallClock::Now().ToIsoString(), "2024-02-29 15:30:15");
    EXPECT_EQ(WallClock::TimeZoneOffsetMinutes(WallClock::UtcNow()), -480);

    EXPECT_EQ(WallClock::ToEpochMilliseconds(Utc(1970, 1, 1)), 0);
    EXPECT_EQ(WallClock::FromEpochMilliseconds(-1), Utc(1969, 12, 31, 23, 59, 59, 999));
    // One tick before the epoch must round down to -1. Plain integer division would cut towards
    // zero and give 0, the same answer as the epoch itself.
    EXPECT_EQ(WallClock::ToEpochMilliseconds(DateTime::FromTicks(DateTime::EpochTicks - 1, DateTimeKind::Utc)), -1);

    std::vector<engine::LogEntry> logged;
    auto token = engine::Logger::AddSink([&](const engine::LogEntry& e) { logged.push_back(e); });
    // The form without Try has no way to report failure, so a value out of range yields the epoch
    // and logs one error.
    EXPECT_EQ(WallClock::FromEpochMilliseconds(std::numeric_limits<std::int64_t>::max()), Utc(1970, 1, 1));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].type, engine::LogType::Error);
    DateTime out;
    EXPECT_TRUE(WallClock::TryFromEpochMilliseconds(253402300799999, out));   // last representable
    // One millisecond more would be the start of the year 10000.
    EXPECT_FALSE(WallClock::TryFromEpochMilliseconds(253402300800000, out));
}

TEST_F(WallClockTest, SystemSourceAndZoneWhenNothingInjected) {
    // Takes back what SetUp installed, so the rest runs on the real clock and zone of the machine.
    WallClock::ResetTimeSource();
    WallClock::SetTimeZoneOffset(std::nullopt);
    const DateTime utc = WallClock::UtcNow();
    EXPECT_GE(utc.year, 2024);
    const DateTime local = WallClock::ToLocalTime(utc);
    // The offset is asked for the same instant that is converted, so the check holds in any zone,
    // with or without daylight saving.
    EXPECT_EQ(local.ticks - utc.ticks, WallClock::TimeZoneOffsetMinutes(utc) * DateTime::TicksPerMinute);
}

TEST(WallClockDateTimeTest, FieldsFollowTicks) {
    struct Case { int y, mo, d, h, mi, s, ms; std::int64_t ticks; int dayOfWeek; };
    // Weekdays count from Sunday as 0, so Thursday 1970-01-01 is 4. A millisecond is 10000 ticks,
    // so the last one of the range begins 9999 ticks before MaxTicks.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, 1},
        {1970, 1, 1, 0, 0, 0, 0, DateTime::EpochTicks, 4},
        {2000, 1, 1, 0, 0, 0, 0, 630822816000000000, 6},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9999, 5},
        {2000, 2, 29, 12, 0, 0, 0, 630874224000000000, 2},
    };
    for (const Case& c : cases) {
        DateTime t;
        ASSERT_TRUE(DateTime::TryMake(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc, t));
        EXPECT_EQ(t.ticks, c.ticks) << c.y;
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek) << c.y;
    }
    // Every few days across the whole range, fields rebuild the same ticks.
    for (std::int64_t day = 0; day < 3652059; day += 37) {
        // 45296789 ms is 12:34:56.789, which gives each time field a different value, so swapped
        // fields would be noticed. It is a whole number of milliseconds because the fields hold
        // nothing finer. The step of 37 days shares no factor with 7 and so moves through all
        // weekdays.
        const DateTime t = DateTime::FromTicks(day * DateTime::TicksPerDay + 45296789 * DateTime::TicksPerMillisecond);
        DateTime again;
        ASSERT_TRUE(DateTime::TryMake(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond,
                                      DateTimeKind::Unspecified, again));
        ASSERT_EQ(again.ticks, t.ticks) << day;
    }
    DateTime t;
    EXPECT_FALSE(DateTime::TryMake(2023, 2, 29, 0, 0, 0, 0, DateTimeKind::Utc, t));
    // 1900 divides by 100 but not by 400 and has no February 29; 1600 divides by 400, so its last
    // day is number 366.
    EXPECT_FALSE(DateTime::TryMake(1900, 2, 29, 0, 0, 0, 0, DateTimeKind::Utc, t));
    EXPECT_TRUE(DateTime::TryMake(1600, 12, 31, 0, 0, 0, 0, DateTimeKind::Utc, t));
    EXPECT_EQ(t.DayOfYear(), 366);
    EXPECT_FALSE(DateTime::TryFromTicks(-1, DateTimeKind::Utc, t));
    EXPECT_FALSE(DateTime::TryFromTicks(DateTime::MaxTicks + 1, DateTimeKind::Utc, t));
    // 86400000 ms is exactly one day; the extra 0.4 ms must leave no trace in the result.
    EXPECT_EQ(DateTime::Make(2020, 1, 31).AddMilliseconds(86400000.4), DateTime::Make(2020, 2, 1));
}

TEST(WallClockDateTimeTest, FormatsAndParses) {
    const DateTime t = DateTime::Make(2021, 3, 5, 13, 7, 9, 42);
    EXPECT_EQ(WallClock::FormatIso(t), "2021-03-05 13:07:09");
    EXPECT_EQ(t.ToGeneralString(), "03/05/2021 13:07:09");
    EXPECT_EQ(t.ToString("dd MMM yyyy h:mm tt"), "05 Mar 2021 1:07 PM");
    // Text in single quotes and a character after a backslash are copied as they are, so the h
    // after HH is a letter here and not an hour field.
    EXPECT_EQ(t.ToString("dddd, MMMM d, yy 'at' HH\\h fff"), "Friday, March 5, 21 at 13h 042");

    struct Case { const char* text; bool ok; DateTime value; };
    // Slashed dates are month first: "13/5/2021" fails instead of being read as 13 May. 12:00 AM
    // is hour 0, blanks around the text are accepted, and anything else left over after the time
    // makes the parse fail.
    const Case cases[] = {
        {"2021-03-05 13:07:09", true, DateTime::Make(2021, 3, 5, 13, 7, 9)},
        {" 2021-03-05T13:07:09.042Z ", true, DateTime::Make(2021, 3, 5, 13, 7, 9, 42)},
        {"2021-03-05", true, DateTime::Make(2021, 3, 5)},
        {"3/5/2021 1:07:09 PM", true, DateTime::Make(2021, 3, 5, 13, 7, 9)},
        {"03/05/2021 13:07:09", true, DateTime::Make(2021, 3, 5, 13, 7, 9)},
        {"12/31/1999 12:00 AM", true, DateTime::Make(1999, 12, 31)},
        {"2021-02-30", false, {}},
        {"2021-03-05 25:00", false, {}},
        {"2021/03/05", false, {}},
        {"13/5/2021", false, {}},
        {"2021-03-05 13:07:09 junk", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        DateTime out;
        EXPECT_EQ(DateTime::TryParse(c.text, out), c.ok) << c.text;
        // What a failed parse leaves in out is not checked, so callers should not count on it.
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
    DateTime utc;
    // The Z suffix sets the kind to Utc, and the seconds may be left out.
    ASSERT_TRUE(DateTime::TryParse("2021-03-05T00:00Z", utc));
    EXPECT_EQ(utc.kind, DateTimeKind::Utc);
}
