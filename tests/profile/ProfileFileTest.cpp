/*
 * Checks the profile's binary format in both directions against golden files kept in the source
 * tree. Distinct() and Previous() walk the same field table as the code under test and fill a
 * GameDataTotals with two sets of values that never coincide. Most read tests load a file over
 * Previous(), so a field that was skipped shows the old value and a field that was read shows the
 * new one. ExpectRead makes that comparison for each stored field. Changing the order or number of
 * stored fields shifts Distinct()'s values, and the golden files then have to change with them.
 */
#include <gtest/gtest.h>
#include "support/SourceDir.h"

#include <algorithm>
#include <set>

#include "ProfileTestSupport.h"
#include "core/BinaryIO.h"
#include "profile/ProfileFile.h"

using profiletest::Hex;
using profiletest::ReadFileBytes;
using profiletest::ToHex;

namespace {

// A missing file is reported by name and comes back as an empty vector; the check is an EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<std::uint8_t> Golden(const std::string& name) {
    auto bytes = ReadFileBytes(SourceDir() + "/tests/profile/golden/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// Every stored field gets a value from its row: ints row*10+1, floats row+0.5, the time
// 45000.25, flags true, the dune time "12.5" and two cars. The golden files hold the same.
GameDataTotals Distinct() {
    GameDataTotals t;
    // Only stored fields advance the row, so adding an unstored field leaves the values alone.
    // ConeMultiCount, for example, is 231 = 23 * 10 + 1, which makes it the 22nd stored field
    // counted from row 2.
    int row = 2;
    for (const auto& field : ProfileFile::Fields()) {
        if (!field.stored) continue;
        std::visit(
            [&](auto member) {
                // The table holds pointers to members of several types; the visit compiles this
                // body once for each type, and if constexpr drops the assignments that would not
                // compile for it. The last branch is the map of cars, given with carB first
                // although a std::map iterates carA first.
                auto& v = t.*member;
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) v = row * 10 + 1;
                else if constexpr (std::is_same_v<T, float>) v = static_cast<float>(row) + 0.5f;
                else if constexpr (std::is_same_v<T, double>) v = 45000.25;
                else if constexpr (std::is_same_v<T, bool>) v = true;
                else if constexpr (std::is_same_v<T, std::optional<std::string>>) v = "12.5";
                else v = {{"carB", 3}, {"carA", 7}};
            },
            field.member);
        ++row;
    }
    return t;
}

// The previous values a partial read must leave alone: every field differs from Distinct().
GameDataTotals Previous() {
    GameDataTotals t;
    for (const auto& field : ProfileFile::Fields()) {
        // Unstored fields are filled too, unlike in Distinct(), so a test can see that reading
        // leaves them alone.
        std::visit(
            [&](auto member) {
                auto& v = t.*member;
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) v = -7;
                else if constexpr (std::is_same_v<T, float>) v = -7.0f;
                else if constexpr (std::is_same_v<T, double>) v = -7.0;
                else if constexpr (std::is_same_v<T, bool>) v = false;
                else if constexpr (std::is_same_v<T, std::optional<std::string>>) v = "old";
                else v = {{"old", 1}};
            },
            field.member);
    }
    return t;
}

// Each stored field equals Distinct()'s value, except the untouched ones, which equal Previous()'s.
void ExpectRead(const GameDataTotals& read, const std::set<std::string>& untouched, const std::string& file) {
    const GameDataTotals distinct = Distinct(), previous = Previous();
    for (const auto& field : ProfileFile::Fields()) {
        if (!field.stored) continue;
        const bool keep = untouched.count(field.name) > 0;
        // An EXPECT with the field's name lets one run list each field that differs instead of
        // stopping at the first.
        EXPECT_EQ(ProfileFile::ValueOf(read, field), ProfileFile::ValueOf(keep ? previous : distinct, field))
            << file << ": " << field.name << (keep ? " should keep its value" : " should be read");
    }
}

// These names are matched as text against the table. A misspelt one matches no field, and
// ExpectRead would then expect the real field to have been read.
const std::set<std::string> kSoccerBlock = {"FootballWinCount", "FootballLoseCount", "FootballDrawCount", "CompleteGameCount",
                                            "HighestScoreCount", "HotTrickCount", "SaveGoalCount", "ShameGoalCount",
                                            "PoolShotCount", "OverTimeGoalsCount", "LongGoalCount", "ExtraTimeAddedCount",
                                            "GoalsCount", "Score"};
const std::set<std::string> kBadgesOfThreeTenths = {"done_Wheelie", "done_SideWheel", "done_BlownTire", "done_BulbBurstSingle",
                                                    "done_Doughnut", "done_RecordVideo", "done_SnowManBursted", "done_HatsOff",
                                                    "done_FalconSitsOnCarHood", "done_RadedHits"};

std::set<std::string> Join(std::initializer_list<std::set<std::string>> sets) {
    std::set<std::string> out;
    for (const auto& s : sets) out.insert(s.begin(), s.end());
    return out;
}

} // namespace

TEST(ProfileFileTest, DefaultProfileIsThe376ByteGoldenFile) {
    const auto bytes = ProfileFile::Write(GameDataTotals{});
    EXPECT_EQ(bytes.size(), 376u);
    // The file opens with 0.8 as a little-endian float, the number behind the v08 in the golden
    // names.
    EXPECT_EQ(ToHex({bytes.begin(), bytes.begin() + 4}), "cd cc 4c 3f");
    EXPECT_EQ(ToHex(bytes), ToHex(Golden("default_v08.profile")));
}

TEST(ProfileFileTest, DefaultProfileReloadsEqualWithAnAbsentDuneTimeAsEmptyText) {
    const auto bytes = ProfileFile::Write(GameDataTotals{});
    // Starting from Previous() rather than from defaults exposes a field that the reader skips,
    // since its default value would otherwise look like a successful read.
    GameDataTotals read = Previous();
    ASSERT_TRUE(ProfileFile::Read(bytes.data(), bytes.size(), read));
    GameDataTotals expected;
    // The round trip is not exact here: an absent optional is written as an empty string and comes
    // back as a present, empty one.
    expected.DuneTime = "";
    for (const auto& field : ProfileFile::Fields())
        if (!field.stored) std::visit([&](auto m) { expected.*m = Previous().*m; }, field.member);
    EXPECT_EQ(read, expected);
}

TEST(ProfileFileTest, EveryFieldWritesInTableOrderWithCarsInKeyOrder) {
    EXPECT_EQ(ToHex(ProfileFile::Write(Distinct())), ToHex(Golden("full_v08.profile")));
    const auto golden = Golden("full_v08.profile");
    GameDataTotals read = Previous();
    ASSERT_TRUE(ProfileFile::Read(golden.data(), golden.size(), read));
    ExpectRead(read, {}, "full_v08");
}

TEST(ProfileFileTest, OlderVersionsReadWhatTheirThresholdsAllow) {
    struct Case {
        std::string file;
        std::set<std::string> untouched;
    };
    // Each case adds to the exceptions of the newer one, as an older file passes fewer thresholds.
    // As a float 0.6 is about 0.60000002, which would count as above a double 0.6 and wrongly let
    // the WallWalkPeriod and soccer rows be read.
    const std::vector<Case> cases = {
        {"v07.profile", {"Coins", "Gems"}},
        // 0.6 in single precision is not above 0.6 (in double it would be)
        {"v06.profile", Join({{"Coins", "Gems", "WallWalkPeriod"}, kSoccerBlock})},
        {"v05.profile", Join({{"Coins", "Gems", "WallWalkPeriod", "done_Goal", "GoalCount"}, kSoccerBlock})},
        // 0.3 is not above 0.3 in single precision: neither the 0.3 badges nor done_RadedHits; 0.1 and 0.2 rows are read
        {"v03.profile", Join({{"Coins", "Gems", "WallWalkPeriod", "done_Goal", "GoalCount", "AirTimeBest", "AirTimeTotal"},
                              kSoccerBlock, kBadgesOfThreeTenths})},
    };
    for (const auto& c : cases) {
        const auto bytes = Golden(c.file);
        GameDataTotals read = Previous();
        // Fields skipped because of the version are no failure; the read still returns true.
        EXPECT_TRUE(ProfileFile::Read(bytes.data(), bytes.size(), read)) << c.file;
        ExpectRead(read, c.untouched, c.file);
    }
}

TEST(ProfileFileTest, TruncatedFileKeepsWhatWasReadAndTheRestAsBefore) {
    const auto bytes = Golden("truncated_v08.profile");   // ends inside MYXP
    GameDataTotals read = Previous();
    EXPECT_FALSE(ProfileFile::Read(bytes.data(), bytes.size(), read));
    std::set<std::string> untouched;
    bool past = false;
    for (const auto& field : ProfileFile::Fields()) {
        // Once set, the flag stays set, so MYXP and the stored fields after it in the table are
        // expected to keep their old values. MYXP itself belongs to them because its bytes are
        // incomplete.
        past = past || std::string(field.name) == "MYXP";
        if (past && field.stored) untouched.insert(field.name);
    }
    ExpectRead(read, untouched, "truncated");
    EXPECT_EQ(read.ConeMultiCount, 231);
}

TEST(ProfileFileTest, PerCarMapKeepsTheLastOfATwiceStoredKeyAndSkipsNegativeCounts) {
    auto bytes = ProfileFile::Write(GameDataTotals{});
    const auto rank = Hex("10 27 00 00 00 00 00 00");   // rank 10000, then the car count 0
    auto at = std::search(bytes.begin(), bytes.end(), rank.begin(), rank.end());
    ASSERT_NE(at, bytes.end());
    // The count is found by its neighbour's bytes, 0x2710 = 10000, rather than by a fixed offset;
    // adding 4 steps over the rank.
    const std::size_t countAt = static_cast<std::size_t>(at - bytes.begin()) + 4;

    auto twice = bytes;
    // A count of 2, then the key "a" (length 01, byte 61) with 1, and the same key with 5. These
    // 16 bytes replace the four-byte zero count, and the rest of the file moves back by 12.
    const auto pairs = Hex("02 00 00 00  01 61 01 00 00 00  01 61 05 00 00 00");
    twice.erase(twice.begin() + static_cast<long>(countAt), twice.begin() + static_cast<long>(countAt) + 4);
    twice.insert(twice.begin() + static_cast<long>(countAt), pairs.begin(), pairs.end());
    GameDataTotals read;
    ASSERT_TRUE(ProfileFile::Read(twice.data(), twice.size(), read));
    EXPECT_EQ(read.ad_video_watched_cars, (std::map<std::string, int>{{"a", 5}}));

    auto negative = bytes;
    // Four FF bytes are -1 as a signed 32-bit count.
    for (int i = 0; i < 4; ++i) negative[countAt + static_cast<std::size_t>(i)] = 0xFF;
    read = GameDataTotals{};
    // The old entry must vanish, which shows that the map is emptied even when no pair is read.
    read.ad_video_watched_cars = {{"old", 1}};
    ASSERT_TRUE(ProfileFile::Read(negative.data(), negative.size(), read));
    EXPECT_TRUE(read.ad_video_watched_cars.empty());
    EXPECT_FLOAT_EQ(read.Level, 1.0f);
}

TEST(ProfileFileTest, EmptyOrTinyFilesChangeNothing) {
    // The second input is half of the leading four-byte float, so the read fails before it reaches
    // a field.
    for (const auto& hex : {std::string(), std::string("cd cc")}) {
        const auto bytes = Hex(hex);
        GameDataTotals read = Previous();
        EXPECT_FALSE(ProfileFile::Read(bytes.data(), bytes.size(), read));
        EXPECT_EQ(read, Previous());
    }
}
