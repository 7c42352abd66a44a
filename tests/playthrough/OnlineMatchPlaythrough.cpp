// An online soccer match from the garage: alone in a new room, the team screen offers both
// teams and counts down; choosing red puts the player's car in the arena, the countdown and
// "Go" start the match with both scores at nought, and the pause menu's way out asks first and
// leads back to the garage, the room kept off matchmaking.
#include <gtest/gtest.h>

#include <algorithm>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "content/HudLayout.h"
#include "engine/Transform.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomExt.h"
#include "platform/RoomClient.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"

namespace {

class OnlineMatchPlaythrough : public GarageStartFixture {
protected:
    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static std::string RoomTrack() { return PropertyOr<std::string>(Client().RoomProperties(), "gameTrack", ""); }
    static bool RoomScoreIs(const char* key, std::int32_t value) {
        const PropertyTable& props = Client().RoomProperties();
        return props.Contains(std::string(key)) && PropertyOr<std::int32_t>(props, key, -1) == value;
    }
    // `child` under the live object `parent` (names repeat across the pause menus).
    static engine::GameObject* Under(const std::string& parent, const std::string& child) {
        engine::GameObject* p = Live(parent);
        engine::Transform* t = p ? p->transform()->Find(child) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static void Keep(const engine::Picture& p, const std::string& name) { KeepShot(p, "ONLINE_SHOTS", "/tmp/online-" + name + ".png"); }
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
    // The player's record takes the team as the room's confirmation arrives, a frame or so after the car.
    EXPECT_TRUE(StepUntil([&] { return session->player && session->player->team != FootballTeam::None; }, 5.0));
    EXPECT_EQ(session->player ? session->player->team : FootballTeam::None, FootballTeam::Red);
    const std::string room = Client().RoomName();

    // The countdown: "3", then "Go", then the match with the pause button and the score panel.
    ASSERT_TRUE(StepUntil([] { return Shown("3"); }, 20.0));
    RunSeconds(0.2);
    const auto three = ObjectRect("3");
    ASSERT_TRUE(three);
    const engine::Picture counting = Frame();
    Keep(counting, "online_countdown");
    EXPECT_GT(CountContrast(counting, *three), 300) << "the countdown is not drawn";
    ASSERT_TRUE(StepUntil([] { return Shown("GoFootball"); }, 5.0));
    const auto go = ObjectRect("GoFootball");
    ASSERT_TRUE(go);
    EXPECT_GT(CountContrast(Frame(), *go), 300) << "\"Go\" is not drawn";
    ASSERT_TRUE(StepUntil([&] { return session->goCounterDone; }, 5.0));
    ASSERT_TRUE(StepUntil([] { return Shown("Panel-multi") && Shown("Pause Button"); }, 5.0));
    ASSERT_TRUE(StepUntil([] { return RoomScoreIs("BlueTeamScore", 0) && RoomScoreIs("RedTeamScore", 0); }, 5.0));
    RunSeconds(0.5);
    const engine::Picture play = Frame();
    Keep(play, "online_play");
    EXPECT_TRUE(RectHasInk(play, {508, 20, 80, 56}, ToRgb(content::HudColours::kRedTeam), 40, 300)) << "red score";
    EXPECT_TRUE(RectHasInk(play, {692, 20, 80, 56}, ToRgb(content::HudColours::kBlueTeam), 40, 300)) << "blue score";

    // The online pause menu; its way out asks for confirmation before it leaves.
    ASSERT_TRUE(ClickObject("Pause Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("Online"); }, 5.0));
    EXPECT_FALSE(Shown("Solo"));
    engine::GameObject* exit = Under("Online", "Main Menu Button");
    ASSERT_TRUE(exit);
    RunSeconds(0.5);
    ClickOn(exit);
    ASSERT_TRUE(StepUntil([] { return Shown("button 0"); }, 5.0));
    RunSeconds(0.5);
    EXPECT_TRUE(Client().InRoom()) << "the exit left before the confirmation";
    const auto confirm = ObjectRect("button 0");
    ASSERT_TRUE(confirm);
    const engine::Picture asked = Frame();
    Keep(asked, "online_exit_confirmation");
    EXPECT_GT(CountContrast(asked, *confirm), 200) << "the confirmation's button is not drawn";
    ASSERT_TRUE(ClickObject("button 0"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("SoccerPlayButton"); }, 40.0))
        << ActiveScene();
    NetworkLobby* lobby = NetworkLobby::Get();
    ASSERT_TRUE(lobby);
    EXPECT_NE(std::find(lobby->IgnoreRooms.begin(), lobby->IgnoreRooms.end(), room), lobby->IgnoreRooms.end());
}

} // namespace
