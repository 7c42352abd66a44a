/*
 * Pins the journal's binary format: byte layout, size estimates, handling of damaged input and
 * debug text. An entry is a two-byte id, an eight-byte time and the fields, low byte first, with
 * no length or separator around it. BodyCases pairs ids with a record factory and the expected
 * hex, and the round-trip test takes each pair through Encode, ReadBack and Encode again,
 * comparing bytes and not fields. Ids without a case are taken to have no fields. Further tests
 * hand raw bytes to JournalReader or compare texts, with LogCapture counting what is logged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "ProfileTestSupport.h"
#include "engine/WallClock.h"
#include "profile/DriftOnlineMatch.h"
#include "profile/JournalAppRecords.h"
#include "profile/JournalChallengeRecords.h"
#include "profile/JournalSessionRecords.h"
#include "profile/JournalSoccerRecords.h"
#include "profile/JournalStuntRecords.h"
#include "profile/JournalTypes.h"
#include "core/BinaryIO.h"
#include "profile/SessionV0.h"

using profiletest::Hex;
using profiletest::ToHex;

namespace {

const std::string kTimeOne = "000000000000f03f";   // the double 1.0
// Four-byte floats as stored, low byte first: 1.0f is 0x3f800000, so its text is 0000803f.
const std::string kOne = "0000803f", kTwo = "00000040", kThree = "00004040", kMinusOne = "000080bf", kHalf = "0000003f";

// Starts from an empty buffer because JournalTypes::Encode appends. Its result is dropped, so a
// refused record shows up here as an empty vector.
std::vector<std::uint8_t> Encode(const ActionV0& record) {
    std::vector<std::uint8_t> out;
    JournalTypes::Encode(record, out);
    return out;
}

// Gives null both when the reader refuses the bytes and when they hold more or fewer than one
// record, so callers assert on null before they dereference.
std::unique_ptr<ActionV0> ReadBack(const std::vector<std::uint8_t>& entry) {
    std::vector<std::unique_ptr<ActionV0>> records;
    if (!JournalReader::Read(entry.data(), entry.size(), records) || records.size() != 1) return nullptr;
    return std::move(records[0]);
}

// Returns a factory and not a record: each call makes a new T, stamps the time and then runs the
// fill, so a case table can be copied although records are held by unique_ptr.
template <class T>
std::function<std::unique_ptr<ActionV0>()> Filled(std::function<void(T&)> fill) {
    return [fill] {
        auto r = std::make_unique<T>();
        // Must stay equal to kTimeOne, which the round-trip test puts in front of each expected
        // body.
        r->Time = 1.0;
        fill(*r);
        return std::unique_ptr<ActionV0>(std::move(r));
    };
}

// One expectation: the id, a maker for a filled record and the hex of its fields. Spaces and
// commas in the hex only group the bytes for the reader.
struct BodyCase {
    std::uint16_t id;
    std::function<std::unique_ptr<ActionV0>()> make;
    std::string body;   // after the id and the time
};

// Holds the records that have fields. A new type with fields needs a row here, or the round-trip
// test treats it as empty and fails its ten-byte check.
std::vector<BodyCase> BodyCases() {
    // Twelve bytes for the point (1, 2, -1); three different values make swapped coordinates
    // visible.
    const std::string pos = kOne + kTwo + kMinusOne;
    // Strings are a length followed by their bytes, so car "ab" becomes 02 61 62 and an empty
    // string is a single 00. Mode and difficulty take one byte each: 101 is 65.
    return {
        {1, Filled<SessionStartedV0>([](auto& r) { r.mode = 101; r.difficulty = 2; }), "65 02"},
        {22, Filled<SessionStartedV1>([](auto& r) { r.mode = 101; r.difficulty = 3; r.car = "ab"; }), "65 03 02 61 62"},
        {80, Filled<SessionStartedV3>([](auto& r) { r.mode = 104; r.difficulty = 1; r.car = "a"; r.track = "t"; }),
         "68 01 01 61 01 74"},
        {94, Filled<SessionStartedV4>([](auto& r) { r.mode = 104; r.difficulty = 1; r.car = "a"; r.track = "t"; r.gameType = 1; }),
         "68 01 01 61 01 74 01"},
        {3, Filled<ConeSpawnedV0>([](auto& r) { r.pos_x = 1; r.pos_y = 2; r.pos_z = -1; }), pos},
        {4, Filled<ConeCollectedV0>([](auto& r) { r.pos_x = 1; r.pos_y = 2; r.pos_z = -1; }), pos},
        {6, Filled<DonutV0>([](auto& r) { r.count = 0x0102; }), "02 01"},
        {7, Filled<WheelieV0>([](auto& r) { r.period = 0.5f; }), kHalf},
        {8, Filled<TyreBurstV0>([](auto& r) { r.count = 3; }), "03 00"},
        {9, Filled<BulbBurstV0>([](auto& r) { r.count = 5; }), "05 00"},
        {10, Filled<SnowManBurstedV0>([](auto& r) { r.count = 7; }), "07 00"},
        {21, Filled<DuneFinishV1>([](auto& r) {
             // The count is written as two bytes (01 00), then come three floats of position and
             // three of velocity for the one point.
             r.recordCount = 1;
             r.recordPos = {{1, 2, 3}};
             r.recordVel = {{-1, 0.5f, 0}};
         }),
         "01 00" + kOne + kTwo + kThree + kMinusOne + kHalf + "00000000"},
        {31, Filled<RaceFinishV1>([](auto& r) { r.recordCount = 0; }), "00 00"},
        {53, Filled<Race2FinishV1>([](auto& r) {
             // Two points need 2 x (3 + 3) = 12 floats. Three are given, so nine zero floats
             // follow: 36 bytes, or the 24 * 3 hex digits below. The count decides the size, not
             // the arrays.
             r.recordCount = 2;   // arrays shorter than the count: zeros fill the gap
             r.recordPos = {{1, 1, 1}};
         }),
         "02 00" + kOne + kOne + kOne + std::string(24 * 3, '0')},
        {33, Filled<VideoAdWatchedV1>([](auto& r) { r.car = "c"; r.nosReward = true; }), "01 63 01"},
        {42, Filled<ItemSpawnedV0>([](auto& r) { r.pos_x = 1; r.pos_y = 2; r.pos_z = -1; r.item = 2; }), pos + "02000000"},
        {43, Filled<ItemCollectedV0>([](auto& r) { r.pos_x = 1; r.pos_y = 2; r.pos_z = -1; r.item = -1; }), pos + "ffffffff"},
        {48, Filled<WheelieV1>([](auto& r) { r.period = 1; }), kOne},
        {51, Filled<LikeUsedV0>([](auto& r) { r.id = "u"; r.bundle = "b"; }), "01 75 01 62"},
        {54, Filled<AirTimeV0>([](auto& r) { r.period = 2; }), kTwo},
        {55, Filled<GoalV0>([](auto& r) { r.pos_x = 1; r.pos_y = 2; r.pos_z = -1; }), pos},
        {56, Filled<FootballWinV0>([](auto& r) { r.myId = "me"; }), "02 6d 65"},
        {57, Filled<FootballLoseV0>([](auto&) {}), "00"},
        {58, Filled<FootballDrawV0>([](auto& r) { r.myId = "d"; }), "01 64"},
        {62, Filled<SaveGoalV0>([](auto& r) {
             // Six floats and then the goal as a four-byte integer, which is why goal 1 reads
             // 01000000 while ballPos_x 1 reads 0000803f.
             r.ballPos_x = 1; r.ballPos_y = 2; r.ballPos_z = 3;
             r.ballDir_x = -1; r.ballDir_y = 0.5f; r.ballDir_z = 1; r.goal = 1;
         }),
         kOne + kTwo + kThree + kMinusOne + kHalf + kOne + "01000000"},
        {64, Filled<PoolShotGoalV0>([](auto& r) { r.carHitTime = 1; r.ballHitTime = 2; }), kOne + kTwo},
        {66, Filled<LongGoalV0>([](auto& r) { r.hitPos_x = 1; r.hitPos_y = 2; r.hitPos_z = -1; }), pos},
        {67, Filled<ExtraTimeAddedV0>([](auto& r) { r.period = 3; }), kThree},
        // an absent scorer is the empty string: one length byte 0 between the position and the team
        {68, Filled<GoalV1>([](auto& r) { r.pos_x = 1; r.pos_y = 2; r.pos_z = -1; r.team = 2; r.goal = 3; }),
         pos + "00" + "02000000" + "03000000"},
        {69, Filled<WallWalkV0>([](auto& r) { r.period = 0.5f; }), kHalf},
        {76, Filled<SaveGoalV1>([](auto& r) { r.ballPos_x = 1; r.goal = 2; r.grounded = true; }),
         kOne + std::string(40, '0') + "02000000" + "01"},
        {77, Filled<GoalV2>([](auto& r) { r.pos_x = 1; r.pos_y = 2; r.pos_z = -1; r.byPlayer = "p"; r.team = 1; r.goal = 4; r.grounded = true; }),
         pos + "01 70" + "01000000" + "04000000" + "01"},
        {78, Filled<JumpOnV0>([](auto& r) { r.postion_x = 1; r.postion_y = 2; r.postion_z = -1; }), pos},
        {79, Filled<JumpOffV0>([](auto& r) { r.postion_x = 1; r.postion_y = 2; r.postion_z = -1; }), pos},
        {81, Filled<VideoAdWatchedV2>([](auto& r) { r.adNetwork = "x"; }), "00 00 01 78"},
        {82, Filled<AddCoinV0>([](auto& r) { r.coinCount = -50; }), "ceffffff"},
        {84, Filled<ShareV0>([](auto& r) { r.guid = "g"; }), "01 67"},
        {85, Filled<FacebookLoginV0>([](auto& r) { r.fb_id = "f"; }), "01 66"},
        {86, Filled<FacebookInviteV0>([](auto& r) { r.friends = {"a", "bc"}; }), "02000000 01 61 02 62 63"},
        {89, Filled<FacebookSetFriendsV0>([](auto&) {}), "00000000"},
        {92, Filled<VideoAdWatchedV3>([](auto& r) { r.car = "c"; r.nosReward = true; r.adNetwork = "n"; r.coinsReward = true; }),
         "01 63 01 01 6e 00 01"},
        {101, Filled<VideoAdWatchedV4>([](auto& r) { r.fuelReward = true; }), "00 00 00 01 00"},
        {95, Filled<MultiplayerSessionFinishedRewardsV0>([](auto& r) { r.maxTeamCount = 2; r.playersIds = {"a"}; r.playerRank = 1; }),
         "02 01000000 01 61 01 00"},
        {102, Filled<MultiplayerSessionFinishedRewardsV1>([](auto& r) { r.maxTeamCount = 1; r.clubId = 7; }),
         "01 00000000 00 00 07000000"},
        {105, Filled<MultiplayerSessionFinishedRewardsV2>([](auto& r) {
             // Widths differ by field: team count, rank and the two flags take one byte, the
             // number of players and the club id four. That makes 1 + 4 + 2 + 2 + 1 + 1 + 4 + 1 =
             // 16 bytes.
             r.maxTeamCount = 2; r.playersIds = {"a", "b"}; r.playerRank = 1; r.isWinner = true; r.clubId = 7; r.withAI = false;
         }),
         "02, 02 00 00 00, 01 61, 01 62, 01, 01, 07 00 00 00, 00"},
        {96, Filled<BuyFromVMV0>([](auto& r) { r.productId = "p"; }), "01 70"},
        {103, Filled<UploadReplayV0>([](auto& r) {
             // The file carries its own four-byte length, 2, ahead of aa bb. Four zero bytes then
             // stand before the three names.
             r.crc = 1; r.file = {0xAA, 0xBB}; r.replayName = "r"; r.arenaName = "a"; r.mode = "m";
             // The date is a double and so reuses kTimeOne; the period is an integer, since 2
             // gives 02000000 and not the float pattern 00000040.
             r.date = 1.0; r.period = 2; r.fileSize = 3;
         }),
         "01000000 02000000 aa bb 00000000 01 72 01 61 01 6d" + kTimeOne + "02000000 03000000"},
        {104, Filled<LikeReplayV0>([](auto& r) { r.id = "u"; r.bundle = "b"; r.crc = 9; }), "01 75 01 62 09000000"},
    };
}

} // namespace

// Smallest possible entry: id 25 as 19 00 and the time, ten bytes in all.
TEST(JournalRecordsTest, ApplicationStartedIsIdThenEightTimeBytes) {
    ApplicationStartedV0 started;
    started.Time = 45293.5;
    auto bytes = Encode(started);
    BinaryWriter time;
    // The expected time comes from BinaryWriter, so this checks where the time stands in the
    // entry; the literal bytes of a double are pinned by kTimeOne in the round-trip test.
    time.WriteDouble(45293.5);
    std::vector<std::uint8_t> expected = {0x19, 0x00};
    expected.insert(expected.end(), time.Data().begin(), time.Data().end());
    EXPECT_EQ(ToHex(bytes), ToHex(expected));
}

// The ids run from 0 to 105 with twelve gaps: 106 - 12 = 94.
TEST(JournalRecordsTest, TableHasTheNinetyFourIdsBothWays) {
    const auto* types = JournalTypes::types();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->size(), 94u);
    // The reverse map must be just as large. If two ids shared a class, one of them would be lost
    // here and the count would fall below 94.
    EXPECT_EQ(JournalTypes::typeToId()->size(), 94u);
    // The gaps inside the range, plus 106, the first number past its end.
    for (std::uint16_t unassigned : {70, 71, 72, 83, 87, 88, 90, 91, 97, 98, 99, 100, 106})
        EXPECT_EQ(types->count(unassigned), 0u) << unassigned;
    // Goes from id to record and back through a base reference, so the id and the name have to
    // come from the record's real class.
    for (const auto& [id, type] : *types) {
        auto record = JournalTypes::Create(id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(JournalTypes::IdOf(*record), id) << type.name;
        EXPECT_EQ(JournalTypes::NameOf(*record), type.name);
    }
}

// Has two halves: records with a row in BodyCases are compared with literal hex, then the
// remaining ids of the table are checked as records without fields.
TEST(JournalRecordsTest, EveryIdRoundTripsByteIdentically) {
    // Remembers the ids covered by the first half so that the second can skip them.
    std::set<std::uint16_t> filled;
    for (const auto& c : BodyCases()) {
        auto record = c.make();
        // Catches a row whose id does not belong to the class it makes, before the byte comparison
        // gives a less clear failure.
        ASSERT_EQ(JournalTypes::IdOf(*record), c.id);
        auto bytes = Encode(*record);
        // Low byte first: id 105 becomes 69 00.
        std::vector<std::uint8_t> expected = {static_cast<std::uint8_t>(c.id & 0xFF), static_cast<std::uint8_t>(c.id >> 8)};
        auto rest = Hex(kTimeOne + c.body);
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(ToHex(bytes), ToHex(expected)) << "id " << c.id;
        auto back = ReadBack(bytes);
        ASSERT_NE(back, nullptr) << "id " << c.id;
        // Encoding the record that was read shows whether the reader filled the fields: a value it
        // dropped or misplaced changes these bytes.
        EXPECT_EQ(ToHex(Encode(*back)), ToHex(bytes)) << "id " << c.id;
        filled.insert(c.id);
    }
    // The rest have no fields: the entry is the id and the time.
    for (const auto& [id, type] : *JournalTypes::types()) {
        if (filled.count(id)) continue;
        auto record = JournalTypes::Create(id);
        record->Time = 1.0;
        auto bytes = Encode(*record);
        // Two bytes of id and eight of time; one more byte means the type has fields and belongs
        // in BodyCases.
        EXPECT_EQ(bytes.size(), 10u) << type.name;
        auto back = ReadBack(bytes);
        ASSERT_NE(back, nullptr) << type.name;
        EXPECT_EQ(ToHex(Encode(*back)), ToHex(bytes)) << type.name;
    }
}

// GetBytesSize is an estimate and need not match the encoded length: id 6 reports 8, yet its entry
// takes 2 + 8 + 2 = 12 bytes. The numbers are for freshly created records, with strings and lists
// still empty.
TEST(JournalRecordsTest, SizeEstimatesFollowTheTable) {
    const std::map<std::uint16_t, int> sizes = {
        {0, 8},   {1, 10},  {2, 8},   {3, 20},  {4, 20},  {5, 8},   {6, 8},   {7, 12},  {8, 8},   {9, 8},
        {10, 8},  {11, 8},  {12, 8},  {13, 8},  {14, 8},  {15, 8},  {16, 8},  {17, 8},  {18, 8},  {19, 8},
        {20, 8},  {21, 8},  {22, 10}, {23, 8},  {24, 8},  {25, 8},  {26, 8},  {27, 8},  {28, 8},  {29, 8},
        {30, 8},  {31, 8},  {32, 8},  {33, 8},  {34, 8},  {35, 8},  {36, 8},  {37, 8},  {38, 8},  {39, 8},
        {40, 8},  {41, 8},  {42, 20}, {43, 20}, {44, 8},  {45, 8},  {46, 8},  {47, 8},  {48, 12}, {49, 8},
        {50, 8},  {51, 8},  {52, 8},  {53, 8},  {54, 12}, {55, 20}, {56, 8},  {57, 8},  {58, 8},  {59, 8},
        {60, 8},  {61, 8},  {62, 8},  {63, 8},  {64, 8},  {65, 8},  {66, 8},  {67, 8},  {68, 20}, {69, 12},
        {73, 8},  {74, 8},  {75, 8},  {76, 8},  {77, 20}, {78, 8},  {79, 8},  {80, 10}, {81, 8},  {82, 12},
        {84, 12}, {85, 12}, {86, 12}, {89, 12}, {92, 8},  {93, 10}, {94, 10}, {95, 15}, {96, 12}, {101, 8},
        {102, 19}, {103, 12}, {104, 8}, {105, 20},
    };
    // A map silently drops a repeated key, so this also catches an id typed twice above.
    ASSERT_EQ(sizes.size(), 94u);
    for (const auto& [id, size] : sizes) EXPECT_EQ(JournalTypes::Create(id)->GetBytesSize(), size) << "id " << id;
}

// A player id counts as 4 plus 2 for each UTF-16 unit, so "a" is 6. The fixed parts add up to 8 +
// 5 + 2 + 5 = 20, the value listed for id 105 without players.
TEST(JournalRecordsTest, RewardsSizeCountsIdsInUtf16Units) {
    MultiplayerSessionFinishedRewardsV2 r;
    r.playersIds = {"a", "b"};
    EXPECT_EQ(r.GetBytesSize(), 32);   // 8 + 5 + 6 + 6 + 2 + 5
    // The second id has six UTF-8 bytes but three units, giving 4 + 6 = 10; counting bytes would
    // give 16. The total is 34.
    r.playersIds = {"", "\xC3\xA9\xF0\x9F\x98\x80"};   // empty, then e-acute and one emoji (1 + 2 units)
    EXPECT_EQ(r.GetBytesSize(), 8 + 5 + 4 + (4 + 6) + 2 + 5);
}

// A record whose class has no id must leave the output untouched, since a half-written entry would
// make the rest of a journal unreadable.
TEST(JournalRecordsTest, ClassOutsideTheTableWritesNothingAndLogsOneError) {
    profiletest::LogCapture log;
    SessionV0 session;
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(JournalTypes::Encode(session, out));
    EXPECT_TRUE(out.empty());
    // An assertion, because the next line indexes the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Type SessionV0 Not found");
}

// A negative count is read as an empty list and not as damage: the entry is accepted and the
// fields after it are still read.
TEST(JournalRecordsTest, CountsAndLengthsOfZeroOrLessReadNothing) {
    // DuneFinishV1 with recordCount -1, FacebookInviteV0 with count -5, UploadReplayV0 with lengths -1.
    auto dune = ReadBack(Hex("1500" + kTimeOne + "ffff"));
    ASSERT_NE(dune, nullptr);
    EXPECT_TRUE(static_cast<DuneFinishV1&>(*dune).recordPos.empty());
    // The count itself keeps the -1 from the bytes, so code that walks the points cannot take it
    // for the size of recordPos.
    EXPECT_EQ(static_cast<DuneFinishV1&>(*dune).recordCount, -1);

    // Id 86 is 56 00, and fbffffff is -5 as a four-byte integer.
    auto invite = ReadBack(Hex("5600" + kTimeOne + "fbffffff"));
    ASSERT_NE(invite, nullptr);
    EXPECT_TRUE(static_cast<FacebookInviteV0&>(*invite).friends.empty());

    // With the file skipped, the rest must still line up: bytes left over would be taken for
    // another entry and ReadBack would give null.
    auto replay = ReadBack(Hex("6700" + kTimeOne + "01000000 ffffffff 00000000 00 00 00" + kTimeOne + "00000000 00000000"));
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(static_cast<UploadReplayV0&>(*replay).file.empty());
}

// Damage gives false, no record and one logged error. As entries carry no length, the reader has
// no point from which it could go on after a bad one.
TEST(JournalRecordsTest, CorruptEntriesStopTheReaderWithoutReadingPastTheEnd) {
    // Each row breaks a different read. The announced 32767 points, for instance, would need 32767
    // x 24 = 786408 bytes. Id 56 (38 00) serves for the string cases because one string is its
    // whole body.
    const std::vector<std::string> bad = {
        "19",                                         // half an id
        "1900 0000",                                  // time cut short
        "4600" + kTimeOne,                            // id 70 is not assigned
        "1500" + kTimeOne + "ff7f",                   // 32767 points announced, none there
        "5600" + kTimeOne + "ffffff7f 01 61",         // two billion friends announced, one there
        "6700" + kTimeOne + "01000000 ffffff7f aa",   // a replay file longer than the journal
        "3800" + kTimeOne + "05 61",                  // a string longer than what is left
        "3800" + kTimeOne + "ffffffffff0f",           // a 7-bit length over five bytes
    };
    // One capture spans the loop, so the final count is the sum over all eight rows.
    profiletest::LogCapture log;
    for (const auto& hex : bad) {
        auto bytes = Hex(hex);
        std::vector<std::unique_ptr<ActionV0>> records;
        EXPECT_FALSE(JournalReader::Read(bytes.data(), bytes.size(), records)) << hex;
        EXPECT_TRUE(records.empty()) << hex;
    }
    EXPECT_EQ(log.Errors().size(), bad.size());
}

// Entries lie back to back, 14 bytes for a coin and 10 for a start, so a reader that consumes one
// byte too many or too few loses every later entry.
TEST(JournalRecordsTest, AJournalOfSeveralEntriesReadsBackInOrder) {
    std::vector<std::uint8_t> journal;
    for (int i = 0; i < 3; ++i) {
        AddCoinV0 coin;
        coin.coinCount = i;
        JournalTypes::Encode(coin, journal);
        JournalTypes::Encode(ApplicationStartedV0{}, journal);
    }
    std::vector<std::unique_ptr<ActionV0>> records;
    ASSERT_TRUE(JournalReader::Read(journal.data(), journal.size(), records));
    ASSERT_EQ(records.size(), 6u);
    // Coins sit at the even places 0, 2 and 4; the cast relies on that order.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<AddCoinV0&>(*records[2 * i]).coinCount, i);
}

// The expected lines are exact, including unusual spellings, doubled spaces and trailing spaces. A
// change to any of them in the records has to be made here too.
TEST(JournalRecordsTest, DebugLinesKeepTheirOwnSpellings) {
    const double time = engine::WallClock::ToOADate(engine::DateTime::Make(2024, 1, 2, 3, 4, 5));
    const std::string t = "01/02/2024 03:04:05";
    // Gives the records one shared time. It returns the base type, so the fields of a record are
    // set before it passes through here.
    auto at = [&](std::unique_ptr<ActionV0> r) {
        r->Time = time;
        return r;
    };
    auto session = std::make_unique<SessionStartedV4>();
    // Mode 103 prints as SingleAI and difficulty 3 as Hard; the car, left empty, leaves no trace
    // in the line.
    session->mode = 103;
    session->difficulty = 3;
    session->track = "Dune";
    auto donut = std::make_unique<DonutV0>();
    donut->count = 12;
    auto snowman = std::make_unique<SnowManBurstedV0>();
    snowman->count = 2;
    auto walk = std::make_unique<WallWalkV0>();
    // A third shows the float format: seven digits, 0.3333333.
    walk->period = 1.0f / 3.0f;
    auto item = std::make_unique<ItemCollectedV0>();
    // Whole floats print without a decimal part, and the untouched pos_z prints as 0: "1.5 -2 0".
    item->pos_x = 1.5f;
    item->pos_y = -2;
    item->item = 2;
    auto like = std::make_unique<LikeUsedV0>();
    like->id = "u1";
    like->bundle = "b";
    auto login = std::make_unique<FacebookLoginV0>();
    login->fb_id = "42";
    auto coin = std::make_unique<AddCoinV0>();
    coin->coinCount = -50;

    // Built inside a lambda that runs at once: unique_ptr cannot be copied out of an initializer
    // list, and this way the finished vector can still be const.
    const std::vector<std::pair<std::unique_ptr<ActionV0>, std::string>> cases = [&] {
        std::vector<std::pair<std::unique_ptr<ActionV0>, std::string>> v;
        v.emplace_back(at(std::make_unique<ActionV0>()), "Time = " + t);
        v.emplace_back(at(std::move(session)), "SessinStarted , Time = " + t + " mode = SingleAI difficulty = Hard track = Dune");
        v.emplace_back(at(std::move(donut)), "Donates  , Time = " + t + " count = 12");
        v.emplace_back(at(std::move(snowman)), "SnpwMan Burst , Time = " + t + " count 2");
        v.emplace_back(at(std::move(walk)), "Wheelie , Time = " + t + " period = 0.3333333");
        v.emplace_back(at(std::move(item)), "Item Collected At , Time = " + t + " pos = 1.5 -2 0 Item is 2");
        v.emplace_back(at(std::move(like)), "Like Used , Time = " + t + "  id == u1 bundle == b");
        v.emplace_back(at(std::move(login)), "Share , Time = " + t + " fb id 42");
        v.emplace_back(at(std::move(coin)), "AddCoin , Time = " + t + " coinCount = -50");
        v.emplace_back(at(std::make_unique<WheelieRearV0>()), "Wheelie Rear, Time = " + t);
        v.emplace_back(at(std::make_unique<TyreBurstV2>()), "Time = " + t);
        v.emplace_back(at(std::make_unique<SmokeUsedV0>()), "SmokeUsedV0 Used , Time = " + t + " ");
        v.emplace_back(at(std::make_unique<MultiplayerSessionFinishedRewardsV2>()), "MultiplayerSessionFinishedRewards , Time = " + t + " ");
        return v;
    }();
    profiletest::LogCapture log;
    for (const auto& [record, line] : cases) {
        EXPECT_EQ(record->DumpText(), line);
        record->Dump();
    }
    // One log entry per record: Dump logs once, and DumpText, called just before it, logs nothing.
    EXPECT_EQ(log.Entries().size(), cases.size());
    EXPECT_EQ(log.Entries().back().message, cases.back().second);
}


// Without cones the rank is 50, so there is no division by zero. Otherwise a true cone counts 100
// and a false one 0: 200 / 3 = 66.67. The second number carries no weight; weighting by it would
// give 5 / 7, or 71.43.
TEST(JournalRecordsTest, OnlineMatchRankIsTheMeanOfItsConesOrFifty) {
    DriftOnlineMatch match;
    EXPECT_FLOAT_EQ(match.GetRank(), 50.0f);
    match.PlayConeCollected = {{true, 2}, {false, 2}, {true, 3}};
    EXPECT_NEAR(match.GetRank(), 66.67f, 0.01f);
}
