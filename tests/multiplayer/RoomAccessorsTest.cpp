/*
 * Pins how room properties are read back with their defaults, both from a lobby listing through
 * RoomInfoExt and from a WebRoomInfo through its own methods. Listing and Web build the two kinds
 * of room from one property table, so a row of expectations can be checked against both. The
 * defaults differ where the table is silent: a listing falls back on its own fields, a web record
 * on ActorNr and CreateOptions. The later tests classify club rooms by the viewing player and
 * check the log for a team number outside the known ones.
 */
#include <gtest/gtest.h>

#include "multiplayer/RoomExt.h"
#include "multiplayer/WebRoomInfo.h"
#include "multiplayer/GameRoomService.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

platform::RoomListing Listing(PropertyTable props, std::int32_t capacity = 8) {
    platform::RoomListing room;
    room.name = "r";
    room.maxPlayers = capacity;
    room.customProperties = std::move(props);
    return room;
}

// The defaults of 3 actors and 8 seats differ from the values stored in the tables, so an
// expectation of 3 or 8 shows that the fallback was read and not a property.
WebRoomInfo Web(PropertyTable props, std::int32_t actors = 3, std::int32_t capacity = 8) {
    WebRoomInfo room;
    room.GameId = "r";
    room.ActorNr = actors;
    room.CreateOptions.MaxPlayers = capacity;
    room.CreateOptions.CustomProperties = std::move(props);
    return room;
}

const std::string kPC = "PlayersCount", kMax = "MaxPlayers";

} // namespace

class RoomAccessors : public EngineFixture {
protected:
    // The service is reset while the engine fixture is still up, so the base teardown has to come
    // last.
    void TearDown() override {
        GameRoomService::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(RoomAccessors, CountsOverAListingAndAWebRecord) {
    RoomInfoExt::ResetForTests();
    struct Case {
        const char* what;
        PropertyTable props;
        std::int32_t listingPlayers, listingMax, listingTeam, webPlayers, webMax, webTeam;
    };
    // A team gets half the seats, rounded toward zero: 5 gives 2 and -4 gives -2. Only a result of
    // zero is raised to one, so 1 seat gives 1 and a negative passes through. Without "MaxPlayers"
    // a listing halves its own capacity, 8 to 4, while a web record reports 0 for the team
    // although its maximum still reads 8.
    const Case cases[] = {
        {"absent", {}, 0, 8, 4, 3, 8, 0},
        {"stored zeros read one", {{kPC, std::int32_t{0}}, {kMax, std::int32_t{0}}}, 1, 1, 1, 1, 1, 1},
        {"six seats", {{kPC, std::int32_t{2}}, {kMax, std::int32_t{6}}}, 2, 6, 3, 2, 6, 3},
        {"one seat's half reads one", {{kMax, std::int32_t{1}}}, 0, 1, 1, 3, 1, 1},
        {"five seats' half is two", {{kMax, std::int32_t{5}}}, 0, 5, 2, 3, 5, 2},
        {"a text count reads as absent", {{kPC, std::string("4")}, {kMax, std::string("9")}}, 0, 8, 4, 3, 8, 0},
        {"a negative capacity stays negative", {{kMax, std::int32_t{-4}}}, 0, -4, -2, 3, -4, -2},
    };
    for (const auto& c : cases) {
        const auto listing = Listing(c.props);
        const auto web = Web(c.props);
        EXPECT_EQ(RoomInfoExt::PlayersCount(listing), c.listingPlayers) << c.what;
        EXPECT_EQ(RoomInfoExt::MaxPlayersCount(listing), c.listingMax) << c.what;
        EXPECT_EQ(RoomInfoExt::MaxTeamCount(listing), c.listingTeam) << c.what;
        EXPECT_EQ(web.PlayersCount(), c.webPlayers) << c.what;
        EXPECT_EQ(web.MaxPlayersCount(), c.webMax) << c.what;
        EXPECT_EQ(web.MaxTeamCount(), c.webTeam) << c.what;
    }
    // The listing's own count, once something stores it.
    const auto listing = Listing({});
    // The stored count replaces the 0 that a listing without "PlayersCount" gave in the table
    // above. The reset that follows keeps it from reaching a later test.
    RoomInfoExt::SetPlayersCount(listing, 5);
    EXPECT_EQ(RoomInfoExt::PlayersCount(listing), 5);
    RoomInfoExt::ResetForTests();
}

TEST_F(RoomAccessors, NamesSwitchesAndPasswordReadTheirDefaults) {
    const auto empty = Web({});
    EXPECT_EQ(empty.GetPassword(), "");
    EXPECT_TRUE(empty.WithAI());
    EXPECT_EQ(empty.RedTeamName(), "");
    EXPECT_EQ(empty.RedTeamCount(), 0);
    // A value of another type counts as absent and is not converted: integer 0 does not switch the
    // AI off, and the double 2.0 does not become a count of 2.
    const auto wrongKinds = Web({{std::string("withAI"), std::int32_t{0}},
                                 {std::string("RedTeamName"), std::int32_t{7}},
                                 {std::string("RedPlayersCount"), 2.0},
                                 {std::string("room_password"), true}});
    EXPECT_TRUE(wrongKinds.WithAI());
    EXPECT_EQ(wrongKinds.RedTeamName(), "");
    EXPECT_EQ(wrongKinds.RedTeamCount(), 0);
    EXPECT_EQ(wrongKinds.GetPassword(), "");
    const auto set = Web({{std::string("withAI"), false},
                          {std::string("BlueTeamName"), std::string("12")},
                          {std::string("BluePlayersCount"), std::int32_t{2}},
                          {std::string("room_password"), std::string("*")}});
    EXPECT_FALSE(set.WithAI());
    EXPECT_EQ(set.BlueTeamName(), "12");
    EXPECT_EQ(set.BlueTeamCount(), 2);
    EXPECT_EQ(set.GetPassword(), "*");
    const auto listing = Listing({{std::string("withAI"), false}, {std::string("RedTeamName"), std::string("7")}});
    EXPECT_FALSE(RoomInfoExt::WithAI(listing));
    EXPECT_EQ(RoomInfoExt::RedTeamName(listing), "7");
    EXPECT_EQ(RoomInfoExt::BlueTeamName(listing), "");
    EXPECT_TRUE(RoomExt::EnableRedTeamAI(PropertyTable{}));
    EXPECT_FALSE(RoomExt::EnableBlueTeamAI(PropertyTable{{std::string("EnableBlueTeamAI"), false}}));
}

TEST_F(RoomAccessors, ClubRoomClasses) {
    struct Case {
        const char* red;
        const char* blue;
        const char* player;
        bool practice, ranked, challenge;
    };
    // Equal clubs make a practice for a member of that club; two different clubs make a challenge
    // for a member of either. With one club named the room is ranked, except in the row where blue
    // is 12 and the player is 12 too. A player of neither club, such as 9 in 7 against 12, gets
    // none of the three.
    const Case cases[] = {
        {"", "", "", false, false, false},     {"", "", "7", false, false, false},
        {"7", "7", "7", true, false, false},   {"7", "7", "", false, false, false},
        {"7", "12", "7", false, false, true},  {"7", "12", "12", false, false, true},
        {"7", "12", "9", false, false, false}, {"7", "", "7", false, true, false},
        {"7", "", "", false, true, false},     {"", "12", "12", false, false, false},
        {"", "12", "", false, true, false},    {"", "12", "9", false, true, false},
    };
    for (const auto& c : cases) {
        PropertyTable props;
        // An empty name leaves the key out of the table, so these rows test a missing team and not
        // a stored empty string.
        if (*c.red) props.Set(std::string("RedTeamName"), std::string(c.red));
        if (*c.blue) props.Set(std::string("BlueTeamName"), std::string(c.blue));
        const auto room = Web(props);
        const std::string what = std::string(c.red) + "/" + c.blue + " as " + c.player;
        EXPECT_EQ(room.IsPractice(c.player), c.practice) << what;
        EXPECT_EQ(room.IsRanked(c.player), c.ranked) << what;
        EXPECT_EQ(room.IsChallenge(c.player), c.challenge) << what;
    }
}

TEST_F(RoomAccessors, TeamCountOfAnotherTeamLogs) {
    DebugLogCapture log;
    EXPECT_EQ(RoomExt::GetTeamCount(3), 0);
    EXPECT_TRUE(log.Has("wron team 3"));
    EXPECT_FALSE(RoomExt::HasClub());
}
