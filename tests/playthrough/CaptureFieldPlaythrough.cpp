// Capture the field from the online menu: the create page's track row leads to the capture
// arena; alone in the new room the player starts it, chooses red on the team screen and plays
// with the capture panel: its clock, the time bar under it and a post per goal.
#include <gtest/gtest.h>

#include <csignal>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "menus/TrackListData.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomExt.h"
#include "platform/RoomClient.h"
#include "session/GameSession.h"

namespace {

class CaptureFieldPlaythrough : public GarageStartFixture {
protected:
    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    // The stand-in with its inbox server: the region search waits for the inbox.
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }
};

TEST_F(CaptureFieldPlaythrough, TheCreatePageMakesACaptureRoomThatPlaysWithItsPanel) {
    ASSERT_TRUE(ClickObject("OnlineButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("photon_multiplayer_hosts"); }, 20.0));
    ASSERT_TRUE(ClickObject("CreateTab"));
    ASSERT_TRUE(StepUntil([] { return Shown("photon_CreateRoom") && Shown("TestTrack"); }, 20.0));
    RunSeconds(0.5);
    // A first press on a tile brings it to the middle of the row: press the rightmost one shown
    // until the capture arena is in reach.
    for (int step = 0; step < 12 && !ObjectRect("SoccerDrift_CTF"); ++step) {
        std::string rightmost;
        int x = -1;
        for (const TrackData& track : TrackListData::Instance()->tracks)
            if (const auto r = ObjectRect(track.name); r && r->x > x) {
                x = r->x;
                rightmost = track.name;
            }
        ASSERT_FALSE(rightmost.empty());
        ClickObject(rightmost);
        RunSeconds(0.6);
    }
    ASSERT_TRUE(ClickObject("SoccerDrift_CTF"));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("SoccerDrift_CTF"));
    ASSERT_TRUE(StepUntil([] { return Client().InRoom() && Shown("photon_multiplayer_players"); }, 30.0))
        << Client().InRoom() << " " << NetworkLobby::guiState << " " << ActiveScene();
    RunSeconds(1.2);
    ASSERT_TRUE(ClickObject("StartButton"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "SoccerDrift_CTF"; }, 60.0)) << ActiveScene();
    ASSERT_TRUE(StepUntil([] { return Shown("RedButton") && Shown("BlueButton") && Shown("ctf"); }, 30.0));
    RunSeconds(1.0);
    ASSERT_TRUE(ClickObject("RedButton"));
    GameSession* session = GameSession::Instance.get();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->mode, GameSession::Mode::MultiplayerCaptureTheField);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(session->playerCar); }, 20.0));
    EXPECT_EQ(PlayerExt::Team(Client().LocalPlayer()), 1);
    ASSERT_TRUE(StepUntil([&] { return session->goCounterDone && Shown("Panel-CTF"); }, 30.0));
    EXPECT_FALSE(Shown("Panel-multi"));
    RunSeconds(2.0);
    const engine::Picture play = Frame();
    KeepShot(play, "ONLINE_SHOTS", "/tmp/online-ctf-play.png");
    const auto clock = ObjectRect("value2");
    ASSERT_TRUE(clock);
    EXPECT_TRUE(RectHasInk(play, *clock, kTextInk)) << "the capture clock is not drawn";
    // The time bar is a mesh under the clock box: its left half is drawn at the match's start.
    EXPECT_TRUE(RectHasInk(play, {clock->x, clock->y + clock->h, clock->w / 2, 24}, {242, 199, 51}, 40, 20)) << "no time bar";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shown("goalpost" + std::to_string(i))) << i;
}

} // namespace
