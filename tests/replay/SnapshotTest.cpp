// Player and room records and the property-table record.
#include <gtest/gtest.h>

#include <cstring>

#include "SessionFixtures.h"
#include "core/Debug.h"
#include "core/BinaryIO.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/HashtableExt.h"
#include "support/LogCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pins the binary records of players, rooms and property tables: which fields survive a write and
// read, which come back reset, and in places the exact bytes. The record tests encode an object
// with BinaryWriter and decode it into a fresh one; checking r.ok() together with r.remaining()
// catches a reader that consumes too much or too little. Other tests fill players and rooms from
// property tables with missing, null or wrongly typed entries. One rule runs through several
// tests: a room password reaches neither a written record nor debug text. The fixture pairs a log
// capture with the debug switch for the tests that look for messages.
class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::Enable = true; }
    // The switch is shared by the whole program, so it has to go back to false or tests that run
    // later would inherit it.
    void TearDown() override { Debug::Enable = false; }
    LogCapture log;
};

template <class T>
Bytes Encode(const T& record) {
    BinaryWriter w;
    record.Write(w);
    return w.Take();
}

TEST_F(SnapshotTest, EmptyPlayerRecordAndImageLength) {
    GameSessionPlayer empty;
    const Bytes bytes = Encode(empty);
    EXPECT_EQ(bytes.size(), GameSessionPlayer::kMinRecordSize);
    // image length at offset 4 + 1 + 4 + 4 + 1 + 4 + 1 + 1 + 4
    std::int32_t imageLength = -1;
    // imageLength starts at -1, so the zero checked below can only have come from the record.
    // Copying the bytes out avoids reading an int through a pointer into a byte buffer.
    std::memcpy(&imageLength, bytes.data() + 24, 4);
    EXPECT_EQ(imageLength, 0);
    GameSessionPlayer read;
    BinaryReader r(bytes);
    read.Read(r);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_TRUE(read.Image.empty());
    EXPECT_EQ(read.id, -1);
}

TEST_F(SnapshotTest, PlayerRoundTripsExceptMasterFlagAndScores) {
    auto player = fixtures::MakePlayer(1, "Ava");
    player->isMasterClient = true;
    player->GoalCount = 4;
    player->isAI = true;
    const Bytes bytes = Encode(*player);

    GameSessionPlayer read;
    BinaryReader r(bytes);
    read.Read(r);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(read.isMasterClient);
    EXPECT_EQ(read.GoalCount, 0);
    EXPECT_FALSE(read.isAI);
    EXPECT_EQ(read.Image, player->Image);
    EXPECT_EQ(read.carriedFlags, player->carriedFlags);
    EXPECT_EQ(read.carriedText, "carried");
    EXPECT_EQ(read.ServerTime, player->ServerTime);
    EXPECT_EQ(read.TeamName, "Red Drifters");
    // Only the master flag is cleared before the two encodings are compared. GoalCount is still 4
    // and isAI still true on the player, against 0 and false on the one read back, so equal bytes
    // also show that neither value reaches the record.
    player->isMasterClient = false;
    EXPECT_EQ(Encode(read), Encode(*player));
}

TEST_F(SnapshotTest, PlayerCopyKeepsRecordedFieldsAndResetsTheRest) {
    auto player = fixtures::MakePlayer(2, "Zoë");
    player->isMasterClient = true;
    player->GoalCount = 3;
    player->CapturedGoals = 2;
    player->isAI = true;
    player->prefab = "Dodge_Challenger";
    auto copy = player->Copy();
    EXPECT_EQ(copy->ping, 0);
    EXPECT_FALSE(copy->isMasterClient);
    EXPECT_EQ(copy->GoalCount, 0);
    // CapturedGoals is carried over although GoalCount is not, so Copy() is not a general reset of
    // the scores.
    EXPECT_EQ(copy->CapturedGoals, 2);
    EXPECT_FALSE(copy->isAI);
    EXPECT_EQ(copy->prefab, "");
    EXPECT_EQ(copy->name, "Zoë");
    EXPECT_EQ(copy->CarID, "car_2");
}

TEST_F(SnapshotTest, PlayerScores) {
    GameSessionPlayer p;
    p.GoalCount = 3;
    p.ShameGoalCount = 1;
    p.WinCount = 1;
    GameSessionPlayer::ScoreWeights w;
    w.Football_Goal_Count = 10;
    w.Football_Shame_Goal = -5;
    w.Football_Win = 100;
    // 3 goals less 1 shame goal gives 2; the win does not count here.
    EXPECT_EQ(p.GetScore(), 2);
    // The goal weight applies to the net score, not to GoalCount, and the shame goal then costs
    // its own weight as well: 2 * 10 - 5 + 100 = 115. Weighting the 3 goals directly would give
    // 125.
    EXPECT_EQ(p.GetStateScore(w), 2 * 10 - 5 + 100);
    p.ResetScore();
    // The same weights are used again, so a win left standing by ResetScore() would show up as
    // 100.
    EXPECT_EQ(p.GetStateScore(w), 0);
}

TEST_F(SnapshotTest, PlayerFromRoomServiceProperties) {
    GameSessionPlayer p;
    p.rank = 7.0f;
    const PropertyTable props{{std::string("FootballTeam"), std::int32_t{2}},
                              {std::string("ping"), std::int32_t{80}},
                              {std::string("ID"), std::string("user-9")},
                              {std::string("Image"), std::vector<std::uint8_t>{1, 2}},
                              {std::string("watcher"), std::string("yes")}};   // wrong kind
    // Exactly one of the two flags is true, so swapping them would make the isMasterClient check
    // fail.
    p.FillFrom("Nina", 9, false, true, props);
    EXPECT_EQ(p.name, "Nina");
    EXPECT_EQ(p.id, 9);
    EXPECT_TRUE(p.isMasterClient);
    EXPECT_EQ(p.team, FootballTeam::Blue);
    EXPECT_EQ(p.ping, 80);
    EXPECT_EQ(p.profileId, "user-9");
    EXPECT_EQ(p.Image, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_FALSE(p.watcher);
    // Country is absent from the table and reads as empty, while a field outside the set of
    // properties, such as rank, keeps the value it had.
    EXPECT_EQ(p.Country, "");
    EXPECT_EQ(p.rank, 7.0f);   // not a property it reads
}

// Scores and goal fields get values other than their reset ones before encoding, so 0 and -1 after
// the read show that the match state is not restored, while settings such as GameTime and
// gameTrack are.
TEST_F(SnapshotTest, RoomRecordResetsScoresAndGoalsAndNeverStoresThePassword) {
    auto room = fixtures::MakeRoom();
    room->RedTeamScore = 3;
    room->BlueTeamScore = 1;
    room->goal0_lastCarId = 7;
    room->goal2_team = 2;
    room->room_password = "secret";
    const Bytes bytes = Encode(*room);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("secret"), std::end("secret") - 1), bytes.end());

    GameSessionRoom read;
    BinaryReader r(bytes);
    read.Read(r);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(read.RedTeamScore, 0);
    EXPECT_EQ(read.BlueTeamScore, 0);
    EXPECT_EQ(read.goal0_lastCarId, -1);
    EXPECT_EQ(read.goal2_team, -1);
    EXPECT_EQ(read.room_password, "");
    EXPECT_EQ(read.GameTime, 300);
    EXPECT_TRUE(read.WithAI);
    EXPECT_EQ(read.gameTrack, "SoccerDrift_Arena");
    EXPECT_EQ(read.WriteDebug().find("secret"), std::string::npos);
    // This room still holds the password, so here the debug text itself has to leave it out; the
    // room read back has none to show.
    EXPECT_EQ(room->WriteDebug().find("secret"), std::string::npos);
}

// A room record as an older build wrote it: version 0.1, no WithAI byte, text in the
// password field.
Bytes OldRoomRecord(float recordVersion, bool withAIByte) {
    BinaryWriter w;
    w.WriteSingle(recordVersion);
    w.WriteString("old");
    w.WriteInt32(2);
    w.WriteByte(4);
    for (int i = 0; i < 4; ++i) w.WriteBool(true);
    w.WriteDouble(1.0);
    w.WriteBool(false);
    w.WriteString("free");
    w.WriteInt32(2);
    w.WriteInt32(4);
    w.WriteString("Track");
    for (int i = 0; i < 8; ++i) w.WriteInt32(5);
    w.WriteInt32(120);
    w.WriteInt32(3);
    w.WriteInt32(2);
    w.WriteInt32(0);
    w.WriteString("mode");
    w.WriteBool(true);
    // The text is seven characters long, which is the 7 in the size check of the test below.
    w.WriteString("hunter2");
    w.WriteString("R");
    w.WriteString("B");
    w.WriteString("IT");
    // The optional byte comes last. A reader that wrongly expects it runs out of data, and one
    // that wrongly ignores it leaves one byte over.
    if (withAIByte) w.WriteBool(true);
    return w.Take();
}

TEST_F(SnapshotTest, RoomVersionDecidesTheWithAIByte) {
    struct Case {
        float version;
        bool hasByte;
    };
    // The cases close in on the limit: a record of exactly 0.1f has no byte, one of 0.11f has it.
    // The comparison must therefore exclude 0.1f itself.
    for (const Case c : {Case{0.1f, false}, Case{0.05f, false}, Case{0.2f, true}, Case{0.11f, true}}) {
        const Bytes bytes = OldRoomRecord(c.version, c.hasByte);
        GameSessionRoom read;
        read.WithAI = false;
        BinaryReader r(bytes);
        read.Read(r);
        ASSERT_TRUE(r.ok()) << c.version;
        EXPECT_EQ(r.remaining(), 0u) << c.version;
        EXPECT_EQ(read.WithAI, c.hasByte) << c.version;
        // A password found in an old record is still read into the room; it is the next write that
        // drops it.
        EXPECT_EQ(read.room_password, "hunter2");
        EXPECT_EQ(read.Country, "IT");
        EXPECT_EQ(read.GameTime, 120);
        // Written again it carries the byte and no password.
        const Bytes again = Encode(read);
        // An empty password keeps its length byte and loses only the seven characters. A record
        // that lacked the WithAI byte gains one, so a 0.1 record ends up 6 bytes shorter and a 0.2
        // record 7.
        EXPECT_EQ(again.size(), bytes.size() - 7 + (c.hasByte ? 0 : 1));
    }
    // Every written record carries the version 0.2f and the byte.
    const Bytes fresh = Encode(GameSessionRoom());
    EXPECT_EQ(fresh.size(), GameSessionRoom::kMinRecordSize);
    float version = 0.0f;
    std::memcpy(&version, fresh.data(), 4);
    EXPECT_EQ(version, 0.2f);
}

TEST_F(SnapshotTest, SetPopertiesReturnsTheValuesItReplaced) {
    GameSessionRoom room;
    room.GameTime = 120;
    room.RoomType = "soccer";
    // Three of the five entries can be applied. The unknown key and the null value change nothing
    // and must leave no trace in the undo table, hence the count of 3 below.
    PropertyTable change{{std::string("GameTime"), std::int32_t{60}},
                         {std::string("unknownKey"), std::int32_t{1}},
                         {std::string("RoomType"), std::string("free")},
                         {std::string("withAI"), true},
                         {std::string("gameMode"), PropertyValue()}};
    const PropertyTable undo = room.SetPoperties(change);
    EXPECT_EQ(room.GameTime, 60);
    EXPECT_EQ(room.RoomType, "free");
    EXPECT_TRUE(room.WithAI);
    EXPECT_TRUE(log.Contains("object of key gameMode is null"));
    EXPECT_EQ(undo.Count(), 3u);
    EXPECT_EQ(PropertyOr<std::int32_t>(undo, "GameTime", 0), 120);

    // The returned table has the same form as the input, so passing it back restores the old
    // values. This includes withAI, whose earlier value was false.
    room.SetPoperties(undo);
    EXPECT_EQ(room.GameTime, 120);
    EXPECT_EQ(room.RoomType, "soccer");
    EXPECT_FALSE(room.WithAI);
}

TEST_F(SnapshotTest, RoomFromListingUsesDefaultsForMissingAndWrongKinds) {
    GameSessionRoom room;
    room.isLocalClientInside = true;
    // GameTime is given as text on purpose. A value of the wrong kind is not converted but
    // replaced by the default, which is -1 for this field.
    const PropertyTable props{{std::string("GameTime"), std::string("300")},
                              {std::string("gameTrack"), std::string("Arena")},
                              {std::string("withAI"), true},
                              {std::string("version"), 2.5}};
    room.FillFrom("r1", 3, 4, true, false, props);
    EXPECT_EQ(room.name, "r1");
    EXPECT_EQ(room.playerCount, 3);
    EXPECT_EQ(room.GameTime, -1);
    EXPECT_EQ(room.gameTrack, "Arena");
    EXPECT_TRUE(room.WithAI);
    EXPECT_EQ(room.version, 2.5);
    // The listing says nothing about this flag, so filling the room must leave it alone.
    EXPECT_TRUE(room.isLocalClientInside);
}

TEST_F(SnapshotTest, PropertyTableBytesFollowTheTableOrder) {
    PropertyTable table;
    table.Set("GameTime", 120);
    table.Set("gameMode", std::string("ab"));
    BinaryWriter w;
    HashtableExt::Write(table, w);
    // After a four-byte count, each entry is a length-prefixed key, a kind byte and the value.
    // Kind 2 is an int in four bytes, low byte first; kind 1 is text with its own length byte.
    // Here that makes 4 + 14 + 13 = 31 bytes.
    const Bytes expected = {2, 0, 0, 0,                                            // count
                            8, 'G', 'a', 'm', 'e', 'T', 'i', 'm', 'e', 2, 120, 0, 0, 0, // int
                            8, 'g', 'a', 'm', 'e', 'M', 'o', 'd', 'e', 1, 2, 'a', 'b'};  // text
    EXPECT_EQ(w.Data(), expected);
}

TEST_F(SnapshotTest, PropertyTableRoundTripsEveryKindAndDropsWhatItCannotWrite) {
    PropertyTable table;
    table.Set("text", std::string("é"));
    table.Set("int", -7);
    table.Set("byte", std::uint8_t{200});
    table.Set("bool", true);
    table.Set("double", 0.1);
    table.Set("float", 1.5f);              // not a recordable kind
    table.Set("absent", PropertyValue());
    table.Set("room_password", std::string("secret"));
    table.Set(std::uint8_t{255}, 4);       // a key that is not text
    BinaryWriter w;
    HashtableExt::Write(table, w);
    EXPECT_EQ(log.CountContaining("Unknown type float"), 1);
    EXPECT_EQ(log.CountContaining("Unknown type null"), 1);

    PropertyTable read;
    BinaryReader r(w.Data());
    HashtableExt::Read(read, r);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    // Nine entries went in; the float and the null were dropped. The count at the front has to be
    // 7 as well, or the reader would look for entries that are not there.
    EXPECT_EQ(read.Count(), 7u);
    EXPECT_EQ(PropertyOr<std::string>(read, "text", ""), "é");
    EXPECT_EQ(PropertyOr<std::int32_t>(read, "int", 0), -7);
    EXPECT_EQ(PropertyOr<std::uint8_t>(read, "byte", 0), 200);
    EXPECT_EQ(PropertyOr<bool>(read, "bool", false), true);
    EXPECT_EQ(PropertyOr<double>(read, "double", 0.0), 0.1);
    // The fallback "x" differs from the expected empty text, so this shows that the key was
    // recorded and only its value blanked.
    EXPECT_EQ(PropertyOr<std::string>(read, "room_password", "x"), "");
    // The key that was not text is written as an empty key and its value survives. Two such keys
    // in one table would collide when read.
    EXPECT_EQ(PropertyOr<std::int32_t>(read, "", 0), 4);
    EXPECT_FALSE(read.Contains("float"));
}

TEST_F(SnapshotTest, UnknownTypeByteGivesAnAbsentValueAndLaterEqualKeysReplace) {
    BinaryWriter w;
    w.WriteInt32(3);
    w.WriteString("a");
    w.WriteByte(2);
    w.WriteInt32(1);
    w.WriteString("a");
    w.WriteByte(2);
    w.WriteInt32(2);
    w.WriteString("b");
    // Nothing follows the unknown kind byte, because the reader cannot know how long such a value
    // would be. It consumes no more bytes and the record still ends cleanly.
    w.WriteByte(9);
    PropertyTable read;
    BinaryReader r(w.Data());
    HashtableExt::Read(read, r);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(log.Contains("Unknown type 9"));
    // The record announces three entries, but the second "a" replaces the first, which leaves "a"
    // and "b".
    EXPECT_EQ(read.Count(), 2u);
    EXPECT_EQ(PropertyOr<std::int32_t>(read, "a", 0), 2);
    ASSERT_TRUE(read.Contains("b"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*read.Find("b")));
}

TEST_F(SnapshotTest, PropertyTableCopySizeAndDebugText) {
    PropertyTable table;
    table.Set("GameTime", 120);
    table.Set("room_password", std::string("secret"));
    table.Set(std::int32_t{5}, true);
    const PropertyTable copy = HashtableExt::Copy(table);
    EXPECT_EQ(copy.Count(), 2u);
    EXPECT_TRUE(log.Contains("key is empty 5"));
    EXPECT_EQ(HashtableExt::GetMemSize(PropertyTable()), 4);
    // 4 for the count, 8 + 1 for the key GameTime, 4 for its int, 13 + 1 for the key room_password
    // and 6 + 1 for "secret", 38 in all. Kind bytes are not included and the password counts at
    // full length, so this is not the size of the written record.
    EXPECT_EQ(HashtableExt::GetMemSize(copy), 4 + 9 + 4 + 14 + 7);
    // The copy still holds the password, as the size above shows, so WriteDebug() is what blanks
    // it.
    EXPECT_EQ(HashtableExt::WriteDebug(copy), "Hash count : 2 {GameTime : 120 ,room_password :  , }");
}

} // namespace
