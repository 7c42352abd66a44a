/*
 * Checks that epoch milliseconds become a local date and time, and that a count too large to
 * represent logs one exception and yields the epoch in UTC.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "core/TimeUtiles.h"
#include "engine/WallClock.h"

using QVStandardExt::TIMEUTILES;

TEST(TimeUtilesTest, EpochMillisecondsInLocalTime) {
    engine::WallClock::SetTimeZoneOffset(180);
    const engine::DateTime t = TIMEUTILES::UnixTimeStampToDateTime(0);
    EXPECT_EQ(t.ToIsoString(), "1970-01-01 03:00:00");
    EXPECT_EQ(t.kind, engine::DateTimeKind::Local);
    // One day and 1.5 seconds, moved on by the 180-minute offset.
    EXPECT_EQ(TIMEUTILES::UnixTimeStampToDateTime(86400000LL + 1500).ToString("yyyy-MM-dd HH:mm:ss.fff"),
              "1970-01-02 03:00:01.500");

    DebugLogCapture log;
    const engine::DateTime bad = TIMEUTILES::UnixTimeStampToDateTime(INT64_MAX);
    EXPECT_EQ(bad.ToIsoString(), "1970-01-01 00:00:00");
    EXPECT_EQ(bad.kind, engine::DateTimeKind::Utc);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, engine::LogType::Exception);
    // The offset is shared static state, so it is cleared for later tests.
    engine::WallClock::SetTimeZoneOffset(std::nullopt);
}
