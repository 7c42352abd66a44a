// Capture the field's set-up on the in-process hub: a late joiner takes the goal holders from
// the room (a holder that is no team leaves its goal alone), the master's clock keeps the full
// match when the room has none, the ball is announced before the team and the car after it,
// and the start of play writes the team scores only when the room has neither.
#include <gtest/gtest.h>

#include "OnlineSessionFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/PropertyTable.h"
#include "replay/GameSessionPlayer.h"
#include "session/arena/FootballGoal.h"
#include "support/LogCapture.h"
#include "ui/UITextureDynamic.h"

namespace {

class CaptureTheField : public OnlineSessionFixture {
protected:
    // The capture arena's four goals and the score panel's goal posts and capture panel.
    void Build() {
        BuildSession();
        session->mode = GameSession::Mode::MultiplayerCaptureTheField;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* g = engine::GameObject::Create("Goal" + std::to_string(i));
            g->AddComponent<FootballGoal>()->Id = i;
        }
        engine::GameObject* panels = engine::GameObject::Create("TeamScore");
        session->teamScoreObject = panels;
        for (const char* name : {"Panel-multi", "Panel-solo", "Panel-free"})
            engine::GameObject::Create(name)->transform()->SetParent(panels->transform(), false);
        engine::GameObject* capture = engine::GameObject::Create("Panel-CTF");
        capture->transform()->SetParent(panels->transform(), false);
        for (const char* name : {"value", "value2"}) {
            engine::GameObject* label = engine::GameObject::Create(name);
            label->transform()->SetParent(capture->transform(), false);
            label->AddComponent<engine::UILabel>();
        }
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* post = engine::GameObject::Create("goalpost" + std::to_string(i));
            post->transform()->SetParent(panels->transform(), false);
            post->AddComponent<UITextureDynamic>();
        }
        Step();
    }
    const PropertyTable& Room() { return game->RoomProperties(); }
};

TEST_F(CaptureTheField, ALateJoinerTakesTheGoalHoldersFromTheRoomAndANonTeamLeavesItsGoal) {
    DebugLogCapture log;
    Peer& ann = AddPeer("ann", "id-a");
    Meet({ann.client.get()}, 4);
    ann->SetRoomProperties({{std::string("goal0_team"), std::int32_t{2}},
                            {std::string("goal0_lastCarId"), std::int32_t{7}},
                            {std::string("goal1_team"), std::int32_t{1}},
                            {std::string("goal2_team"), std::int32_t{9}},
                            {std::string("GameTime"), std::int32_t{120}}});
    Step(2);
    Game("me", "id-me");
    game->JoinRoom("r");
    Step(3);
    Build();
    session->RunModeRoutine(session->startCaptureTheFieldLogic());
    Step(2);
    EXPECT_EQ(session->GetGoalTeam(FootballGoal::Get(0)), FootballTeam::Blue);
    EXPECT_EQ(FootballGoal::Get(0)->LastCarId, 7);
    EXPECT_EQ(session->GetGoalTeam(FootballGoal::Get(1)), FootballTeam::Red);
    EXPECT_EQ(session->GetGoalTeam(FootballGoal::Get(2)), FootballTeam::None);
    EXPECT_TRUE(log.Contains("goal2_team 9"));
    EXPECT_EQ(session->goals.size(), 4u);
    // The capture panel with its two time labels, the others off; the clock is not the master's.
    ASSERT_TRUE(session->panelCTF);
    EXPECT_TRUE(session->panelCTF->activeInHierarchy());
    ASSERT_TRUE(session->timeLabel);
    ASSERT_TRUE(session->timeLabel2);
    EXPECT_FALSE(session->timeLabel2->gameObject()->activeSelf());   // until the session starts
    EXPECT_FLOAT_EQ(session->timeLeft, 300.0f);
    EXPECT_TRUE(PropertyOr<bool>(game->LocalPlayer().customProperties, "levelIsLoaded", false));
    // The ball is announced at once; the car waits for a team.
    EXPECT_EQ(Heard(ann, "InstantiateBallRpc"), 1);
    EXPECT_FALSE(session->playerCar);
}

TEST_F(CaptureTheField, TheMastersClockKeepsTheFullMatchWithoutARoomTimeAndTheCarFollowsTheTeam) {
    Game("me", "id-me");
    Meet({game.get()}, 4);
    Peer& bob = AddPeer("bob", "id-b");
    bob->JoinRoom("r");
    Step(3);
    Build();
    session->RunModeRoutine(session->startCaptureTheFieldLogic());
    Step(3);
    EXPECT_FLOAT_EQ(session->timeLeft, 300.0f);   // no "GameTime": not -1
    EXPECT_TRUE(PropertyOr<bool>(Room(), "gameIsPlaying", false));
    EXPECT_EQ(Heard(bob, "InstantiateBallRpc"), 1);
    EXPECT_EQ(Heard(bob, "InstantiateRpc"), 0);
    ASSERT_TRUE(session->player);
    session->player->team = FootballTeam::Red;
    StepSeconds(2.0);
    ASSERT_TRUE(session->playerCar);
    EXPECT_EQ(Heard(bob, "InstantiateRpc"), 1);
    EXPECT_FLOAT_EQ(session->timeLeft, 300.0f);
    EXPECT_TRUE(session->isMulti);

    // The start of play writes the scores once; a second start leaves them.
    session->StartMultiplayerMode();
    Step(2);
    EXPECT_EQ(PropertyOr<std::int32_t>(Room(), "RedTeamScore", -1), 0);
    game->SetRoomProperties({{std::string("RedTeamScore"), std::int32_t{2}}});
    Step(2);
    session->StartMultiplayerMode();
    Step(2);
    EXPECT_EQ(PropertyOr<std::int32_t>(Room(), "RedTeamScore", -1), 2);
    EXPECT_TRUE(session->teamScoreObject->activeSelf());
}

} // namespace
