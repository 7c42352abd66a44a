// The session image as a whole: exact bytes, the golden fixture, the type-id table and
// refusal of broken images.
#include <gtest/gtest.h>
#include "support/SourceDir.h"

#include <cstring>
#include <limits>
#include <map>

#include "support/AllocationProbe.h"
#include "SessionFixtures.h"
#include "core/Debug.h"
#include "core/BinaryIO.h"
#include "replay/CarEventActions.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "support/LogCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The tests count error lines, so logging is switched on for each of them. Debug::Enable is shared
// by the whole program and has to be reset afterwards, while the log capture is a fresh member for
// every test.
class SessionImageTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::Enable = true; }
    void TearDown() override { Debug::Enable = false; }
    LogCapture log;
};

// Gives the record alone, starting with its two-byte type id, so it can be appended directly after
// the bytes from Header.
Bytes Encode(const GameAction& action) {
    BinaryWriter w;
    action.Write(w);
    return w.Take();
}

// Header of an image with empty texts, then the given count.
Bytes Header(std::int32_t count) {
    // The order of these calls is the image layout that Read expects: 4 bytes, three empty texts
    // of one byte each, 2, 4 and 4, together 17. The count is not tied to any records, so a test
    // can promise more than it appends.
    BinaryWriter w;
    w.WriteSingle(0.1f);
    w.WriteString("");
    w.WriteString("");
    w.WriteString("");
    w.WriteUInt16(0);
    w.WriteSingle(0.0f);
    w.WriteInt32(count);
    return w.Take();
}

// The hit time is set to 2.5 so that the field shows up between the zero bytes around it; a
// shifted or missing field would then break the comparison.
TEST_F(SessionImageTest, EmptyImageHasTheSeventeenBytesAndReadsBack) {
    GameSessionData empty;
    empty.lastBallHitTime = 2.5f;
    const Bytes bytes = empty.Write();
    const Bytes expected = {0xCD, 0xCC, 0xCC, 0x3D,  // 0.1f
                            0x00, 0x00, 0x00,        // name, userId, bundleId
                            0x00, 0x00,              // thumbnail length
                            0x00, 0x00, 0x20, 0x40,  // lastBallHitTime 2.5f
                            0x00, 0x00, 0x00, 0x00}; // action count
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), GameSessionData::kEmptyImageSize);

    GameSessionData read;
    ASSERT_TRUE(read.Read(bytes));
    EXPECT_EQ(read.name, "");
    EXPECT_EQ(read.userId, "");
    EXPECT_EQ(read.bundleId, "");
    EXPECT_EQ(read.lastBallHitTime, 2.5f);
    EXPECT_TRUE(read.actions.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SessionImageTest, GoldenFixtureHoldsEveryIdAndRoundTripsByteIdentically) {
    const Bytes built = fixtures::BuildGoldenSession().Write();
    // Writing comes before reading, so a rewriting run compares the file with what it has just
    // stored. Only an ordinary run can reveal that the layout or the fixture has changed.
    if (fixtures::Regenerating()) fixtures::WriteFile(fixtures::DataPath("golden_session.bin"), built);
    const Bytes golden = fixtures::ReadFile(fixtures::DataPath("golden_session.bin"));
    // A missing file reads as an empty vector, so this stops the test with a clear message before
    // the content is used.
    ASSERT_FALSE(golden.empty()) << "missing tests/replay/data/golden_session.bin";
    EXPECT_EQ(built, golden);

    GameSessionData read;
    ASSERT_TRUE(read.Read(golden));
    std::vector<int> ids;
    for (const auto& a : read.actions) ids.push_back(a->TypeId);
    std::vector<int> expected;
    for (int id = 1; id <= 31; ++id) {
        if (id != 18) expected.push_back(id);
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(read.name, "Golden goal");
    EXPECT_EQ(read.lastBallHitTime, 41.25f);
    // Writing what was read must give the same bytes again, which also covers the fields not
    // checked one by one above.
    EXPECT_EQ(read.Write(), golden);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

// Sizes are worked out here independently of the writers. A record whose length follows from its
// type alone is in the table; the others are computed from their content. A type covered by
// neither keeps an expected length of 0 and fails, so a new record type needs an entry.
TEST_F(SessionImageTest, EachRecordHasTheLengthOfItsLayout) {
    const GameSessionData golden = fixtures::BuildGoldenSession();
    // A text is its bytes after a length stored in 7-bit groups. Below 128 that length takes one
    // byte; a longer fixture text would need two and break this sum.
    auto text = [](const std::string& s) { return 1 + s.size(); };   // all fixture texts are shorter than 128 bytes
    // The terms follow the order of the stored fields. The last 4 before the image bytes is the
    // image length, which is present even when the image is empty.
    auto player = [&](const GameSessionPlayer& p) {
        return 4 + text(p.name) + 4 + 4 + 1 + 4 + 1 + 1 + 4 + 4 + p.Image.size() + text(p.Country) +
               text(p.profileId) + text(p.bundle) + 1 + 8 + 1 + 8 + text(p.carriedText) + 8 + 4 + 1 + text(p.CarID) +
               1 + text(p.platform) + text(p.TeamName);
    };
    auto room = [&](const GameSessionRoom& r) {
        return 4 + text(r.name) + 4 + 1 + 4 * 1 + 8 + 1 + text(r.RoomType) + 4 + 4 + text(r.gameTrack) + 8 * 4 +
               4 * 4 + text(r.gameMode) + 1 + 1 + text(r.RedTeamName) + text(r.BlueTeamName) + text(r.Country) + 1;
    };
    // Each length includes the 10-byte head: 2 for the id and 4 for each time. Id 1 adds a car id
    // and three floats: 10 + 4 + 12 = 26. Id 3 adds a car id, a position and only 8 bytes for four
    // rotation parts and four inputs, one byte each: 10 + 4 + 12 + 8 = 34.
    const std::map<int, std::size_t> fixed = {{1, 26}, {2, 27},  {3, 34},  {4, 19},  {6, 14},  {7, 14},
                                              {8, 18}, {9, 14},  {10, 14}, {11, 14}, {12, 14}, {13, 14},
                                              {16, 14}, {17, 38}, {19, 18}, {20, 10}, {22, 10}, {23, 10},
                                              {24, 14}, {25, 36}, {26, 29}, {27, 10}, {30, 62}, {31, 10}};
    for (const auto& action : golden.actions) {
        std::size_t expected = 0;
        if (auto it = fixed.find(action->TypeId); it != fixed.end()) expected = it->second;
        else if (auto* car = dynamic_cast<CreateCarAction*>(action.get()))
            expected = 48 + text(car->PrefabName) + text(car->Customization);
        else if (auto* add = dynamic_cast<AddPlayersAction*>(action.get())) {
            // The head of 10 bytes plus a four-byte player count.
            expected = 14;
            for (const auto& p : add->players) expected += player(*p);
        } else if (auto* remove = dynamic_cast<RemovePlayersAction*>(action.get()))
            expected = 14 + 4 * remove->players.size();
        else if (auto* init = dynamic_cast<SessionInitializeAction*>(action.get()))
            expected = 10 + text(init->Scene) + 4 + 4 + 1 + 8;
        else if (auto* setRoom = dynamic_cast<SetRoomAction*>(action.get()))
            expected = 10 + room(*setRoom->Room);
        else if (action->TypeId == 29)
            // count; "RedTeamScore" int, "gameMode" text, "PlayersCount" byte, "Full" bool, "version" double
            expected = 10 + 4 + (13 + 1 + 4) + (9 + 1 + 4) + (13 + 1 + 1) + (5 + 1 + 1) + (8 + 1 + 8);
        EXPECT_EQ(Encode(*action).size(), expected) << action->TypeName();
    }
}

// Fixes the byte order for good: numbers are little-endian and negative ones two's complement, so
// CarId -2 appears as FE FF FF FF. A round trip alone would not notice if reader and writer
// changed together.
TEST_F(SessionImageTest, BallHitRecordBytes) {
    BallHitAction hit;
    hit.TimeStart = 1.0f;
    hit.TimeEnd = 2.0f;
    hit.CarId = -2;
    hit.Vel = {1.0f, 0.0f, -2.0f};
    const Bytes expected = {0x01, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0xFE, 0xFF, 0xFF,
                            0xFF, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0};
    EXPECT_EQ(Encode(hit), expected);
}

// A record does not carry its own length, so after an unknown id the reader cannot find the next
// record. It has to stop there, even though a valid record follows, and keep what it has already
// read.
TEST_F(SessionImageTest, UnusedAndUnknownIdsStopTheReadKeepingEarlierRecords) {
    for (std::uint16_t badId : {std::uint16_t{18}, std::uint16_t{32}, std::uint16_t{0xFFFF}}) {
        // The same log serves all three ids, so it is emptied before each one to keep the error
        // count at one.
        log.Clear();
        Bytes image = Header(3);
        SetTimeAction first;
        first.TimeLeft = 60.0f;
        const Bytes record = Encode(first);
        image.insert(image.end(), record.begin(), record.end());
        // Low byte first, as the image stores its numbers: id 18 becomes 12 00 in hex.
        image.push_back(static_cast<std::uint8_t>(badId));
        image.push_back(static_cast<std::uint8_t>(badId >> 8));
        // Enough bytes for the two times and more, so the read fails because of the id and not
        // because the data runs out.
        image.insert(image.end(), 20, 0);
        image.insert(image.end(), record.begin(), record.end());

        GameSessionData data;
        EXPECT_FALSE(data.Read(image));
        ASSERT_EQ(data.actions.size(), 1u) << badId;
        EXPECT_EQ(data.actions.front()->TypeId, 24);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("not able to read type " + std::to_string(badId)));
    }
}

// A plain GameAction has type id 0. Writing it logs an error but still produces the 10-byte head,
// so the image stays readable and the record returns with its times.
TEST_F(SessionImageTest, BaseRecordWritesAfterAnErrorAndReadsBack) {
    GameSessionData data;
    auto base = std::make_shared<GameAction>();
    base->TimeStart = 3.0f;
    base->TimeEnd = 4.0f;
    data.actions.push_back(base);
    const Bytes bytes = data.Write();
    EXPECT_TRUE(log.Contains("you must override game action"));

    GameSessionData read;
    ASSERT_TRUE(read.Read(bytes));
    ASSERT_EQ(read.actions.size(), 1u);
    EXPECT_EQ(read.actions.front()->TypeId, 0);
    EXPECT_EQ(read.actions.front()->TimeStart, 3.0f);
    EXPECT_EQ(read.actions.front()->TimeEnd, 4.0f);
}

TEST_F(SessionImageTest, TruncatedImagesFailWithOneErrorAtEveryCut) {
    const Bytes golden = fixtures::BuildGoldenSession().Write();
    // Every proper prefix is tried, from no bytes to all but the last, so a cut falls inside each
    // field at least once. None may succeed or log a second error.
    for (std::size_t cut = 0; cut < golden.size(); ++cut) {
        log.Clear();
        GameSessionData data;
        EXPECT_FALSE(data.Read(golden.data(), cut)) << cut;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << cut;
        // The full session has 30 records, and any cut damages at least the last one.
        EXPECT_LT(data.actions.size(), 30u);
    }
}

// Each image promises far more than it contains. The read has to compare the promise with the
// bytes left before it reserves memory, so the test checks the largest allocation as well as the
// result.
TEST_F(SessionImageTest, CountsAndLengthsBeyondTheBytesLeftAreRefused) {
    struct Case {
        const char* name;
        Bytes image;
    };
    std::vector<Case> cases;
    cases.push_back({"action count", Header(0x7FFFFFFF)});
    cases.push_back({"negative action count", Header(-1)});
    {   // a name whose 7-bit length is 2^31 - 1 followed by nothing
        // The four FF bytes give 28 one bits and 07 gives three more: 31 ones, the largest signed
        // 32-bit value.
        Bytes b = {0xCD, 0xCC, 0xCC, 0x3D, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
        cases.push_back({"string length 2^31-1", b});
    }
    {   // length 2^31 does not fit a 32-bit signed length
        // Four empty 7-bit groups, then 8 shifted left by 28, which is 2^31.
        Bytes b = {0xCD, 0xCC, 0xCC, 0x3D, 0x80, 0x80, 0x80, 0x80, 0x08, 'a'};
        cases.push_back({"string length 2^31", b});
    }
    {   // six-byte length
        // Five groups are enough for 32 bits, so a length that still continues after the fifth
        // byte is refused.
        Bytes b = {0xCD, 0xCC, 0xCC, 0x3D, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00};
        cases.push_back({"string length of six bytes", b});
    }
    {   // thumbnail longer than the image
        // The length 65535 is followed by a single byte.
        Bytes b = {0xCD, 0xCC, 0xCC, 0x3D, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00};
        cases.push_back({"thumbnail length", b});
    }
    // Builds an image with one record: head with the given id and zero times, then the given bytes
    // where the type's own fields begin.
    auto withRecord = [](std::uint16_t id, const Bytes& fields) {
        Bytes b = Header(1);
        BinaryWriter w;
        w.WriteUInt16(id);
        w.WriteSingle(0.0f);
        w.WriteSingle(0.0f);
        w.WriteBytes(fields);
        b.insert(b.end(), w.Data().begin(), w.Data().end());
        return b;
    };
    cases.push_back({"player count", withRecord(14, {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0})});
    cases.push_back({"negative player count", withRecord(14, {0xFF, 0xFF, 0xFF, 0xFF})});
    // 2^30 ids of four bytes each come to 2^32 bytes, which wraps to 0 in 32-bit arithmetic. The
    // comparison with the bytes left only refuses this if it avoids that overflow.
    cases.push_back({"player id count", withRecord(15, {0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4})});
    // Read as a signed number this is -2^31, the lowest possible count.
    cases.push_back({"property count", withRecord(29, {0x00, 0x00, 0x00, 0x80})});
    cases.push_back({"text in a record", withRecord(21, {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'S'})});
    {
        BinaryWriter w;   // a player whose image length exceeds the bytes left
        w.WriteInt32(1);
        w.WriteSingle(0.1f);
        w.WriteString("p");
        // From here the fields follow the player layout up to the image length; a changed layout
        // would put the large number into another field.
        for (int i = 0; i < 2; ++i) w.WriteInt32(0);
        w.WriteBool(false);
        w.WriteInt32(0);
        for (int i = 0; i < 6; ++i) w.WriteBool(false);
        // Positive, so a check for negative lengths lets it pass; only the comparison with the 80
        // bytes that follow can refuse it.
        w.WriteInt32(0x7FFFFFF0);
        w.WriteBytes(Bytes(80, 0));
        cases.push_back({"image length", withRecord(14, w.Data())});
    }

    {   // the probe sees what a read of a real length allocates
        AllocationProbe probe;
        GameSessionData named;
        BinaryWriter w;
        w.WriteSingle(0.1f);
        w.WriteString(std::string(10000, 'n'));
        // The image ends after the name, so the read fails, but the 10000 characters have been
        // allocated by then. Without this proof that the probe notices such a block, the upper
        // limit below would mean nothing.
        ASSERT_FALSE(named.Read(w.Data()));
        EXPECT_GE(probe.Largest(), 10000u);
    }
    for (const auto& c : cases) {
        log.Clear();
        GameSessionData data;
        AllocationProbe probe;
        EXPECT_FALSE(data.Read(c.image)) << c.name;
        // Far below every promised size, with room for small allocations such as the log message.
        EXPECT_LT(probe.Largest(), 4096u) << c.name;
        // The broken record must not remain in the list half filled.
        EXPECT_TRUE(data.actions.empty()) << c.name;
        EXPECT_EQ(log.CountContaining("GameSessionData : "), 1) << c.name;
    }
}

// A player record's image length of 0 or below reads no image, and the rest reads on.
TEST_F(SessionImageTest, APlayerWithoutAPositiveImageLengthReadsOnWithoutAnImage) {
    // The 27 bytes are a float (4), "Bob" with its length byte (4), two ints (8), a bool (1), an
    // int (4) and six bools (6). The sum holds for a three-letter name only, so another name needs
    // another offset.
    constexpr std::size_t kImageLengthAt = 2 + 4 + 4 + 4 + 27;   // record head, count, player up to it
    // The lowest int is included because it has no positive counterpart: code that negates the
    // length would overflow on it.
    for (const std::int32_t length : {-5, -1, std::numeric_limits<std::int32_t>::min(), 0}) {
        log.Clear();
        AddPlayersAction add;
        add.players = {fixtures::MakePlayer(2, "Bob")};
        Bytes record = Encode(add);
        // Starts as -1 so that the 0 checked below must have come from the record. That 0 is the
        // length of player 2's empty image and confirms the offset before it is overwritten.
        std::int32_t written = -1;
        std::memcpy(&written, record.data() + kImageLengthAt, 4);
        ASSERT_EQ(written, 0);
        std::memcpy(record.data() + kImageLengthAt, &length, 4);
        Bytes image = Header(1);
        image.insert(image.end(), record.begin(), record.end());

        GameSessionData data;
        ASSERT_TRUE(data.Read(image)) << length;
        ASSERT_EQ(data.actions.size(), 1u) << length;
        const auto* read = dynamic_cast<const AddPlayersAction*>(data.actions.front().get());
        ASSERT_TRUE(read && read->players.size() == 1u) << length;
        const GameSessionPlayer& bob = *read->players[0];
        EXPECT_TRUE(bob.Image.empty()) << length;
        // This and the next two fields come after the image, so they are only right if the reader
        // moved on by the length field alone.
        EXPECT_EQ(bob.Country, "DE") << length;
        EXPECT_EQ(bob.CarID, "car_2") << length;
        EXPECT_EQ(bob.platform, "android") << length;
        EXPECT_EQ(log.Errors(), 0) << length;
    }
}

// The three bytes are passed over, and the fields after them must still be read from the right
// place: the hit time of 7 and the one record show that. The loss is reported once, with the
// session's name.
TEST_F(SessionImageTest, ThumbnailBytesAreSkippedWithOneError) {
    BinaryWriter w;
    w.WriteSingle(0.1f);
    w.WriteString("Best");
    w.WriteString("u");
    w.WriteString("b");
    w.WriteUInt16(3);
    w.WriteBytes(Bytes{0xFF, 0xD8, 0xFF});
    w.WriteSingle(7.0f);
    w.WriteInt32(1);
    SkipReplayAction skip;
    skip.Write(w);

    GameSessionData data;
    ASSERT_TRUE(data.Read(w.Data()));
    EXPECT_EQ(data.lastBallHitTime, 7.0f);
    ASSERT_EQ(data.actions.size(), 1u);
    EXPECT_EQ(data.actions.front()->TypeId, 27);
    EXPECT_EQ(log.CountContaining("========= thumbnail is in replay Best"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // Writing again stores no thumbnail, so the new image is shorter by exactly those three bytes.
    EXPECT_EQ(data.Write().size(), w.Size() - 3);
}

TEST_F(SessionImageTest, ReplayImageIsStableOverThreeReadWriteCycles) {
    // Samples whose rotations and inputs sit on every kind of byte, including the signed
    // bytes 1 to 63 that a decode-and-repack loses a step on.
    GameSessionData data;
    for (int i = 0; i < 256; ++i) {
        auto car = std::make_shared<CarStateAction>();
        car->TimeStart = 0.2f * static_cast<float>(i);
        car->TimeEnd = car->TimeStart + 0.2f;
        car->CarId = i % 4;
        // Runs evenly from -1 at i = 0 to 1 at i = 255, so the signed inputs and rotation parts
        // cross their whole range.
        const float s = static_cast<float>(i) / 255.0f * 2.0f - 1.0f;
        // Not a unit rotation: i = 0 gives -1, 1, -0.5, 0. The stored bytes must survive as they
        // are, without being normalised on the way.
        car->Rotation = {s, -s, s * 0.5f, 1.0f - std::abs(s)};
        car->MotorInput = static_cast<float>(i) / 255.0f;
        car->SteerInput = s;
        car->BrakeInput = 1.0f - car->MotorInput;
        car->HandbrakeInput = car->MotorInput;
        data.actions.push_back(car);
        auto ball = std::make_shared<BallStateAction>();
        ball->TimeStart = car->TimeStart;
        ball->Rotation = {-s, s, 0.0f, s};
        data.actions.push_back(ball);
    }
    Bytes bytes = data.Write();
    // Each cycle is compared with this first image and not with the previous one, so a small loss
    // cannot creep in step by step.
    const Bytes first = bytes;
    for (int cycle = 0; cycle < 3; ++cycle) {
        GameSessionData read;
        ASSERT_TRUE(read.Read(bytes));
        bytes = read.Write();
        EXPECT_EQ(bytes, first) << "cycle " << cycle;
    }
}

// GetMemSize answers in units of 1024 bytes and may differ from the encoded size by up to a fifth
// either way: for an image of 1.0, anything from 0.8 to 1.2 passes.
TEST_F(SessionImageTest, SizeEstimateIsAnEstimate) {
    const GameSessionData golden = fixtures::BuildGoldenSession();
    const float kilobytes = golden.GetMemSize();
    const float encoded = static_cast<float>(golden.Write().size()) / 1024.0f;
    EXPECT_GT(kilobytes, 0.0f);
    EXPECT_NEAR(kilobytes, encoded, encoded * 0.2f);
}

} // namespace

namespace {

// The fuzz target's seed corpus: valid images it must round-trip and broken ones it must
// survive. Rewritten with BRIMHALT_WRITE_FIXTURES=1.
struct SeedFile {
    std::string name;
    Bytes bytes;
    // The result that Read must give for these bytes.
    bool valid;
};

// Everything is built from constants, so the files can be compared byte by byte. A change to the
// golden session or to a record layout also changes these seeds, and the corpus then has to be
// rewritten.
std::vector<SeedFile> SeedFiles() {
    std::vector<SeedFile> seeds;
    const Bytes golden = fixtures::BuildGoldenSession().Write();
    seeds.push_back({"golden.bin", golden, true});
    seeds.push_back({"empty.bin", GameSessionData().Write(), true});

    GameSessionData samples;
    samples.name = "samples";
    for (int i = 0; i < 20; ++i) {
        auto car = std::make_shared<CarStateAction>();
        car->TimeStart = 0.2f * static_cast<float>(i);
        car->TimeEnd = car->TimeStart + 0.2f;
        // Samples alternate between cars 0 and 1 with a ball sample after each, which gives 40
        // records in time order and three interleaved chains.
        car->CarId = i % 2;
        car->Position = {static_cast<float>(i), 0.5f, -static_cast<float>(i)};
        car->Rotation = {0.0f, 0.38268343f, 0.0f, 0.92387953f};
        car->MotorInput = 0.05f * static_cast<float>(i);
        car->SteerInput = -0.5f;
        samples.actions.push_back(car);
        auto ball = std::make_shared<BallStateAction>();
        ball->TimeStart = car->TimeStart;
        ball->TimeEnd = car->TimeEnd;
        ball->Position = {0.0f, 1.0f + 0.1f * static_cast<float>(i), 0.0f};
        samples.actions.push_back(ball);
    }
    seeds.push_back({"samples.bin", samples.Write(), true});

    // Half of the golden image has a valid beginning, so the reader gets through some data before
    // it runs out of bytes.
    seeds.push_back({"truncated.bin", Bytes(golden.begin(), golden.begin() + static_cast<long>(golden.size() / 2)), false});
    Bytes unknown = Header(1);
    // A complete 10-byte head, with the id in the first two bytes and zero times after it, so only
    // the unused id makes it fail.
    const Bytes type18 = {18, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unknown.insert(unknown.end(), type18.begin(), type18.end());
    seeds.push_back({"type18.bin", unknown, false});
    // The same text length of 2^31 as in the test of oversized lengths, here in the place of the
    // session name.
    Bytes hugeString = {0xCD, 0xCC, 0xCC, 0x3D, 0x80, 0x80, 0x80, 0x80, 0x08, 'x'};
    seeds.push_back({"huge_string.bin", hugeString, false});
    return seeds;
}

TEST_F(SessionImageTest, SeedCorpusFilesMatchTheirBuilders) {
    const std::string dir = SourceDir() + "/fuzz/corpus/session_image/";
    for (const auto& seed : SeedFiles()) {
        // When rewriting, each file is stored before it is read back. Otherwise a missing file
        // reads as empty and fails the comparison, because no seed is empty.
        if (fixtures::Regenerating()) fixtures::WriteFile(dir + seed.name, seed.bytes);
        EXPECT_EQ(fixtures::ReadFile(dir + seed.name), seed.bytes) << seed.name;
        GameSessionData data;
        EXPECT_EQ(data.Read(seed.bytes), seed.valid) << seed.name;
    }
}

} // namespace
