#include <gtest/gtest.h>

#include <string>

#include "multiplayer/LanRoom.h"

namespace {

LanRoom Sample() {
    LanRoom room;
    room.Name = "3f2c9a";
    room.SessionIsBlocked = false;
    room.GameIsPlaying = true;
    room.PlayersCount = 2;
    room.MaxPlayers = 6;
    room.Version = 1.0;
    room.RoomType = "";
    return room;
}

const char* kGolden =
    R"({"LastUpdate":"0001-01-01T00:00:00","Name":"3f2c9a","SessionIsBlocked":false,"GameIsPlaying":true,)"
    R"("PlayersCount":2,"MaxPlayers":6,"Version":1.0,"RoomType":""})";

} // namespace

TEST(LanRoomTextTest, WritesTheGoldenTextAndReadsItBack) {
    EXPECT_EQ(LanRoomText::Write(Sample()), kGolden);
    auto read = LanRoomText::Read(kGolden);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->SameFields(Sample()));
    EXPECT_EQ(read->LastUpdate.ticks, 0);

    LanRoom other = Sample();
    other.RoomType.reset();
    other.Version = 1.25;
    other.SessionIsBlocked = true;
    other.PlayersCount = -3;
    const std::string text = LanRoomText::Write(other);
    EXPECT_NE(text.find(R"("Version":1.25,"RoomType":null})"), std::string::npos) << text;
    auto back = LanRoomText::Read(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->SameFields(other));
}

TEST(LanRoomTextTest, ReadingTable) {
    const std::string base = R"("Name":"r1","PlayersCount":1,"MaxPlayers":4,"Version":2.5)";
    struct Case {
        std::string text;
        bool readable;
        const char* what;
    };
    const Case cases[] = {
        {"{" + base + "}", true, "missing keys keep their defaults"},
        {R"({"Name":"r1","Extra":[1,2],"Deep":{"a":null}})", true, "unknown keys"},
        {R"({"LastUpdate":"2030-01-02T03:04:05.123Z","Name":"r1"})", true, "another date"},
        {R"({"LastUpdate":12345,"Name":"r1"})", true, "a number date"},
        {R"({"LastUpdate":null,"Name":"r1"})", true, "a null date"},
        {R"({"LastUpdate":{"x":[]},"Name":"r1"})", true, "an object date"},
        {R"({"Name":"r1","Version":3})", true, "an integer version"},
        {R"({"Name":"r1","RoomType":null})", true, "a null room type"},
        {R"({"Name":"r1","PlayersCount":2147483647,"MaxPlayers":-2147483648})", true, "32-bit limits"},
        {R"({"Name":5})", false, "a number name"},
        {R"({"Name":"r1","SessionIsBlocked":"false"})", false, "a text flag"},
        {R"({"Name":"r1","GameIsPlaying":1})", false, "a number flag"},
        {R"({"Name":"r1","PlayersCount":2.5})", false, "a fraction count"},
        {R"({"Name":"r1","PlayersCount":"2"})", false, "a text count"},
        {R"({"Name":"r1","MaxPlayers":2147483648})", false, "a count beyond 32 bits"},
        {R"({"Name":"r1","MaxPlayers":-2147483649})", false, "a count below 32 bits"},
        {R"({"Name":"r1","Version":"1.0"})", false, "a text version"},
        {R"({"Name":"r1","RoomType":false})", false, "a flag room type"},
        {"not json", false, "not JSON"},
        {"[1,2]", false, "not an object"},
        {"", false, "nothing"},
        {R"({"Name":"r1")", false, "cut short"},
        {R"({"PlayersCount":1})", false, "no name"},
        {R"({"Name":""})", false, "an empty name"},
        {R"({"Name":")" + std::string(65, 'n') + R"("})", false, "a name over 64 bytes"},
        {R"({"Name":")" + std::string(64, 'n') + R"("})", true, "a name of 64 bytes"},
        {R"({"Name":"a\nb"})", false, "a line break in the name"},
        {R"({"Name":"a\u0007b"})", false, "a bell in the name"},
        {R"({"Name":"a\u0085b"})", false, "a C1 control in the name"},
        {R"({"Name":"Räum"})", true, "a non-ASCII name"},
        {R"({"Name":"a\"b\\c"})", true, "a quote and a backslash in the name"},
        {"{\"Name\":\"a\xff\"}", false, "bad UTF-8"},
    };
    for (const auto& c : cases) {
        std::string why;
        auto room = LanRoomText::Read(c.text, &why);
        EXPECT_EQ(room.has_value(), c.readable) << c.what << ": " << why;
        if (!c.readable) {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }

    auto defaults = LanRoomText::Read(R"({"Name":"r1"})");
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->SessionIsBlocked);
    EXPECT_FALSE(defaults->GameIsPlaying);
    EXPECT_EQ(defaults->PlayersCount, 0);
    EXPECT_EQ(defaults->Version, 0.0);
    EXPECT_FALSE(defaults->RoomType);
}

TEST(LanRoomTextTest, TheDatagramLimitHolds) {
    const std::string head = R"({"Name":"r1","Pad":")";
    const std::string tail = "\"}";
    const std::string at = head + std::string(LanRoomText::kDatagramLimit - head.size() - tail.size(), 'p') + tail;
    ASSERT_EQ(at.size(), 4048u);
    EXPECT_TRUE(LanRoomText::Read(at));
    const std::string over = head + std::string(at.size() + 1 - head.size() - tail.size(), 'p') + tail;
    ASSERT_EQ(over.size(), 4049u);
    EXPECT_FALSE(LanRoomText::Read(over));
}
