// An online soccer match from the garage: alone in a new room, the team screen offers both
// teams and counts down; choosing red puts the player's car in the arena.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/RoomExt.h"
#include "platform/RoomClient.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"

namespace {

class OnlineMatchPlaythrough : public GarageStartFixture {
protected:
    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static std::string RoomTrack() { return PropertyOr<std::string>(Client().RoomProperties(), "gameTrack", ""); }
};

TEST_F(OnlineMatchPlaythrough, TheTeamScreenPutsThePlayersCarOnTheChosenTeam) {
    engine::Random::InitState(3);
    ASSERT_TRUE(ObjectRect("SoccerPlayButton"));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("SoccerPlayButton"));
    ASSERT_TRUE(StepUntil([] { return Client().InRoom() && !RoomTrack().empty() && ActiveScene() == RoomTrack(); }, 60.0))
        << ActiveScene();
    ASSERT_TRUE(StepUntil([] { return Shown("RedButton") && Shown("BlueButton"); }, 20.0));
    RunSeconds(1.5);
    const engine::Picture frame = Frame();
    for (const char* name : {"RedButton", "BlueButton", "TimeToJoin"}) {
        const auto r = ObjectRect(name);
        ASSERT_TRUE(r) << name;
        EXPECT_TRUE(RectHasInk(frame, *r, kTextInk)) << name << " has no text";
    }
    EXPECT_FALSE(Shown("BackButton"));   // no team yet
    GameSession* session = GameSession::Instance.get();
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->playerCar);

    ASSERT_TRUE(ClickObject("RedButton"));
    ASSERT_TRUE(StepUntil([] { return PlayerExt::Team(Client().LocalPlayer()) == 1; }, 10.0));
    ASSERT_TRUE(StepUntil([] { return !Shown("TeamSelection"); }, 5.0));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(session->playerCar); }, 10.0));
    EXPECT_EQ(session->player ? session->player->team : FootballTeam::None, FootballTeam::Red);
}

} // namespace
