// The stored crash reports: names, order, the kept count and the reading of odd files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Application.h"
#include "engine/CrashReports.h"
#include "engine/DateTime.h"
#include "engine/WallClock.h"
#include "support/TempDir.h"

namespace {

using engine::CrashReports;

// Writes the bytes directly, without CrashReports storing them, so a test can plant odd files. The
// folder is created first because ofstream would not do it, and the temporary stream closes the
// file at the end of the statement, before a listing reads it.
void WriteFile(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(CrashReports::Folder());
    std::ofstream(CrashReports::Folder() + "/" + name, std::ios::binary) << bytes;
}

TEST(CrashReportStore, FileNamesAreReadStrictly) {
    struct Case { const char* name; bool ok; long long ms; };
    // A good name is crash_, digits, an underscore, digits and .txt, with nothing before or after.
    // The last case has 20 digits, more than a 64-bit integer can hold, and must be refused rather
    // than wrapped.
    const Case cases[] = {
        {"crash_1700000000123_42.txt", true, 1700000000123},
        {"crash_0_1.txt", true, 0},
        {"crash__42.txt", false, 0},
        {"crash_12_.txt", false, 0},
        {"crash_12.txt", false, 0},
        {"crash_1x_42.txt", false, 0},
        {"crash_1_42.txt.tmp", false, 0},
        {"notes.txt", false, 0},
        {"crash_99999999999999999999_1.txt", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 because 0 is a valid result: a parser that succeeded without writing ms
        // would be noticed.
        long long ms = -1;
        EXPECT_EQ(CrashReports::ParseFileName(c.name, ms), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.name;
        }
    }
    EXPECT_EQ(CrashReports::FileName(5, 7), "crash_5_7.txt");
}

TEST(CrashReportStore, ListsOldestFirstWithTimesFromTheNamesAndIgnoresOtherFiles) {
    TempDir dir;
    EXPECT_TRUE(CrashReports::List().empty());   // no folder yet
    // The later report is written first, so the expected order can come only from the times in the
    // names.
    WriteFile("crash_2000_9.txt", "second");
    WriteFile("crash_1000_9.txt", "first");
    WriteFile("readme.txt", "not a report");
    WriteFile("crash_3000_9.txt", "");            // empty: a report without text
    const auto reports = CrashReports::List();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].text, "first");
    EXPECT_EQ(reports[1].text, "second");
    EXPECT_EQ(reports[2].text, "");
    // The first number in the name counts milliseconds since the epoch, so 1000 is one second
    // after it.
    EXPECT_EQ(reports[0].time, engine::WallClock::FromEpochMilliseconds(1000));
    EXPECT_EQ(reports[0].time.kind, engine::DateTimeKind::Utc);

    CrashReports::Remove(reports[1]);
    ASSERT_EQ(CrashReports::List().size(), 2u);
    // Deletes reports only: the readme in the same folder must survive.
    CrashReports::RemoveAll();
    EXPECT_TRUE(CrashReports::List().empty());
    EXPECT_TRUE(std::filesystem::exists(CrashReports::Folder() + "/readme.txt"));
}

TEST(CrashReportStore, KeepsTheNewestTwenty) {
    TempDir dir;
    // The times run from 1000 to 25000, so their digit counts differ and the order has to be
    // numeric; sorted as text, 10000 would come before 2000.
    for (int i = 1; i <= 25; ++i) WriteFile(CrashReports::FileName(i * 1000, 1), "report " + std::to_string(i));
    const auto reports = CrashReports::List();
    ASSERT_EQ(reports.size(), 20u);
    EXPECT_EQ(reports.front().text, "report 6");
    EXPECT_EQ(reports.back().text, "report 25");
    // The files were written directly, so it is the listing that deletes the surplus from disk: 25
    // - 20 = 5, which removes reports 1 to 5.
    EXPECT_FALSE(std::filesystem::exists(CrashReports::Folder() + "/" + CrashReports::FileName(5000, 1)));
}

TEST(CrashReportStore, ReadsAtMost64KiBAndReplacesInvalidUtf8) {
    TempDir dir;
    // Holds one valid two-byte character, a byte that UTF-8 does not allow, and a lead byte
    // followed by a space. Only the last two are replaced.
    WriteFile("crash_1_1.txt", std::string("ok \xC3\xA9 bad \xFF\xC3 end"));
    // 100 KiB of one-byte characters: the cut at 64 KiB splits none of them, so the length comes
    // out as exactly the limit.
    WriteFile("crash_2_1.txt", std::string(100 * 1024, 'x'));
    const auto reports = CrashReports::List();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].text, "ok \xC3\xA9 bad \xEF\xBF\xBD\xEF\xBF\xBD end");
    EXPECT_EQ(reports[1].text.size(), CrashReports::kMaxReadBytes);
    // A sequence cut by the limit, overlong forms and surrogates are replaced too.
    EXPECT_EQ(CrashReports::CleanText("\xE2\x82"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The replacement goes byte by byte: two bad bytes give two marks, and the three below give
    // three.
    EXPECT_EQ(CrashReports::CleanText("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(CrashReports::CleanText("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // A complete four-byte character passes unchanged.
    EXPECT_EQ(CrashReports::CleanText("\xF0\x9F\x9A\x97"), "\xF0\x9F\x9A\x97");
}

TEST(DateTimeAddMonths, ClampsTheDayToTheMonthAndKeepsTheTime) {
    using engine::DateTime;
    struct Case { DateTime from; int months; DateTime to; };
    // The cases cover a leap and a common February, both directions, and year borders: 17 months
    // before May 2024 is December 2022. Results beyond either end of the range stop at the largest
    // tick count or at 0 instead of wrapping.
    const Case cases[] = {
        {DateTime::Make(2024, 1, 31, 20, 15), 1, DateTime::Make(2024, 2, 29, 20, 15)},
        {DateTime::Make(2023, 1, 31, 20, 15), 1, DateTime::Make(2023, 2, 28, 20, 15)},
        {DateTime::Make(2023, 11, 30), 3, DateTime::Make(2024, 2, 29)},
        {DateTime::Make(2024, 3, 31, 8), -1, DateTime::Make(2024, 2, 29, 8)},
        {DateTime::Make(2024, 5, 15), -17, DateTime::Make(2022, 12, 15)},
        {DateTime::Make(2024, 5, 15), 0, DateTime::Make(2024, 5, 15)},
        {DateTime::Make(9999, 12, 1), 1, DateTime::FromTicks(DateTime::MaxTicks)},
        {DateTime::Make(1, 1, 1), -1, DateTime::FromTicks(0)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from.AddMonths(c.months), c.to) << c.from.ToIsoString() << " " << c.months;
    // The table uses the default kind, so this checks apart that Local is carried over.
    const DateTime local = DateTime::Make(2024, 1, 31, 0, 0, 0, 0, engine::DateTimeKind::Local);
    EXPECT_EQ(local.AddMonths(1).kind, engine::DateTimeKind::Local);
}

TEST(ApplicationAttention, CountsEveryRequestAndCallsTheWindow) {
    // The request count is static and may still hold requests from an earlier test.
    engine::Application::ResetForTests();
    int flashes = 0;
    // Made before there is a handler: it is counted but flashes nothing, which is why the totals
    // differ, 2 against 1.
    engine::Application::RequestAttention();
    engine::Application::SetAttentionHandler([&] { ++flashes; });
    engine::Application::RequestAttention();
    // The handler refers to the local flashes, so it is taken off before that variable goes out of
    // scope.
    engine::Application::SetAttentionHandler({});
    EXPECT_EQ(engine::Application::attentionRequests(), 2);
    EXPECT_EQ(flashes, 1);
}

} // namespace
