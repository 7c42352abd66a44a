// The master's duties and the hand-over, the game being one player among scripted peers.
#include <gtest/gtest.h>

#include <cmath>

#include "OnlineSessionFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"

using platform::ActorRef;
using platform::RoomArray;
using Target = platform::RoomClient::Target;

namespace {

// Runs the game as bob among scripted peers in one room and checks what the master owes the
// others. The game's output is read from the peers' side, as room properties and counts of calls
// heard; the peers' calls are judged by the session's state and the log. The room must be joined
// before the session is built, and steps must run between a call and its check. The first fixture
// mostly keeps bob as master, while HandOver below starts with ann in that role.
class MasterDuties : public OnlineSessionFixture {
protected:
    Peer* a = nullptr;
    platform::RoomClient* b = nullptr;
    // The game creates the room (master); ann joins.
    void GameIsMaster(float left) {
        b = &Game("bob", "id-b");
        // Bob is alone in the room when the session is built, which makes him the master; ann
        // comes in afterwards and only observes.
        Meet({b}, 6);
        BuildSession(left);
        a = &AddPeer("ann", "id-a");
        (*a)->JoinRoom("r");
        Step(3);
    }
    double Network(platform::RoomClient& c) const { return static_cast<float>(c.ServerTime()); }
};

TEST_F(MasterDuties, GameTimeIsPublishedOnlyAbove120Seconds) {
    GameIsMaster(121.0f);   // "Go" not shown: the clock stands, the room time still goes out
    StepSeconds(5.2);
    EXPECT_EQ(PropertyOr<std::int32_t>((*a)->RoomProperties(), "GameTime", -1), 121);
    // The limit is strict: at exactly 120 nothing is written, so the room keeps the 121 from
    // before.
    session->timeLeft = 120.0f;
    StepSeconds(5.2);
    EXPECT_EQ(PropertyOr<std::int32_t>((*a)->RoomProperties(), "GameTime", -1), 121);
}

TEST_F(MasterDuties, TheMastersClockLessTheTransitClampedToFiveSeconds) {
    auto& master = AddPeer("ann", "id-a");
    b = &Game("bob", "id-b");
    Meet({master.client.get(), b}, 6);
    BuildSession(200.0f);
    // The result is 100 less the transit, held between 0 and 5 s: a call 10 s old counts as 5 and
    // gives 95, one 2 s old gives 98, and a stamp 3 s in the future counts as 0 and gives 100.
    const struct {
        float late;   // how long ago the master sent it
        float expect;
    } cases[] = {{10.0f, 95.0f}, {2.0f, 98.0f}, {-3.0f, 100.0f}};
    for (const auto& c : cases) {
        const float now = static_cast<float>(master->ServerTime());
        Send(master, "updateTimer", {100.0f, ActorRef{master.actor()}, now - c.late});
        Step(2);
        EXPECT_NEAR(session->timeLeft, c.expect, 0.2f) << c.late;
    }
    // A time that is not a number is refused as a whole, so the clock keeps the 100 left by the
    // last case.
    Send(master, "updateTimer", {std::nanf(""), ActorRef{master.actor()}, 1.0f});
    Step(2);
    EXPECT_NEAR(session->timeLeft, 100.0f, 0.2f);
    EXPECT_TRUE(log.Contains("updateTimer refused"));
}

TEST_F(MasterDuties, ATieGivesExtraTimeOnceThenTheGameEnds) {
    // Nobody has scored, so the clock runs out on a tie within the first two seconds.
    GameIsMaster(0.5f);
    session->goCounterDone = true;
    StepSeconds(2.0);
    EXPECT_EQ(Heard(*a, "AddExtraTime"), 1);
    EXPECT_GT(session->timeLeft, 100.0f);
    EXPECT_EQ(PropertyOr<std::int32_t>((*a)->RoomProperties(), "extraTimeAdded", -1), 1);
    EXPECT_EQ(session->room->extraTimeAdded, 1);
    // The second run-out is a tie again, but extraTimeAdded is already 1, so the game ends instead
    // of being extended.
    session->timeLeft = 0.5f;
    StepSeconds(2.5);
    EXPECT_EQ(Heard(*a, "AddExtraTime"), 1);
    EXPECT_EQ(Heard(*a, "ShowGameOver"), 1);
    EXPECT_TRUE(session->isGameOver);
    EXPECT_EQ(PropertyOr<std::int32_t>((*a)->RoomProperties(), "GameTime", -1), 300);
}

TEST_F(MasterDuties, TheRoomIsBlockedOnceBelow60Seconds) {
    GameIsMaster(61.5f);
    session->goCounterDone = true;
    // 61.5 - 1.2 leaves 60.3 s, still above the limit; the next 1.5 s bring it to 58.8 and the
    // room is blocked.
    StepSeconds(1.2);
    EXPECT_FALSE(PropertyOr<bool>((*a)->RoomProperties(), "sessionIsBlocked", false));
    StepSeconds(1.5);
    EXPECT_TRUE(PropertyOr<bool>((*a)->RoomProperties(), "sessionIsBlocked", false));
    EXPECT_TRUE(session->roomStopped);
    (*a)->SetRoomProperties({{std::string("sessionIsBlocked"), false}});
    // Ann has just cleared the flag while the clock is still below 60 s. It must stay cleared,
    // because the block is written once and not whenever the time is low.
    StepSeconds(3.0);
    EXPECT_FALSE(PropertyOr<bool>((*a)->RoomProperties(), "sessionIsBlocked", true)) << "blocked once a game";
}

TEST_F(MasterDuties, AGoalHoldsTheClockThroughItsReplayWindow) {
    GameIsMaster(1.5f);
    session->goCounterDone = true;
    session->lastGoalTime = session->currentTime;   // window: 0 + 2 + 1 s
    // 2.8 s is still inside the 3 s window, so the clock has not moved. Of the next second about
    // 0.2 s belongs to the window and 0.8 s runs, leaving roughly 0.7 s.
    StepSeconds(2.8);
    EXPECT_FLOAT_EQ(session->timeLeft, 1.5f);
    EXPECT_FALSE(session->isGameOver);
    StepSeconds(1.0);
    EXPECT_LT(session->timeLeft, 1.5f);
    EXPECT_GT(session->timeLeft, 0.0f) << "the game goes on after the window";
}

TEST_F(MasterDuties, TheAutomaticRestartCountsDownAndRestarts) {
    GameIsMaster(300.0f);
    auto* label = engine::GameObject::Create("restart")->AddComponent<engine::UILabel>();
    session->restartCountdown = label;
    session->restartCounter = 15;
    session->StartRoutine(session->AutoRestart());
    StepSeconds(14.5);
    // Fifteen calls within 14.5 s mean that the first goes out at once and the others one second
    // apart, the last bringing 0 at 14 s. The restart itself follows a second after that.
    EXPECT_EQ(Heard(*a, "UpdateRestartCounter"), 15);
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(Heard(*a, "ResetMultiLevel"), 0);
    StepSeconds(1.0);
    EXPECT_EQ(Heard(*a, "ResetMultiLevel"), 1);
}

TEST_F(MasterDuties, RestartCallsRunAtTheSendersTimePlusTwoAndOnceIn20Seconds) {
    auto& master = AddPeer("ann", "id-a");
    b = &Game("bob", "id-b");
    Meet({master.client.get(), b}, 6);
    BuildSession(200.0f);
    StepSeconds(21.0);
    // The stamp lies the given number of seconds in the past and the restart is due 2 s after it:
    // 3 s late is already overdue and runs at once, 0 s late has to wait 2 s.
    auto restart = [&](float late) {
        Send(master, "ResetMultiLevel", {ActorRef{master.actor()}, static_cast<float>(master->ServerTime()) - late});
    };
    restart(3.0f);
    Step(2);
    EXPECT_EQ(session->sameLevelRestarts, 1) << "3 s late: at once";
    // This call falls within 20 s of the restart just made, so it is dropped with a log line and
    // does not wait for its turn.
    restart(0.0f);
    Step(2);
    EXPECT_TRUE(log.Contains("Game already restarted before"));
    StepSeconds(20.5);
    restart(0.0f);
    StepSeconds(1.8);
    EXPECT_EQ(session->sameLevelRestarts, 1) << "early: waits until the sender's time + 2 s";
    StepSeconds(0.4);
    EXPECT_EQ(session->sameLevelRestarts, 2);
}

TEST_F(MasterDuties, TheOtherClubLeavingEndsTheGameWithoutRestart) {
    b = &Game("bob", "id-b");
    // Bob's team is set before the room exists. The room is created by hand here, not through
    // Meet, because it needs both club names among its properties.
    b->LocalPlayer().customProperties.Set(std::string("FootballTeam"), std::int32_t{1});
    platform::RoomOptions options;
    options.maxPlayers = 6;
    options.customRoomProperties = {{std::string("RedTeamName"), std::string("Reds")},
                                    {std::string("BlueTeamName"), std::string("Blues")}};
    b->CreateRoom("r", options);
    Step(3);
    BuildSession(200.0f);
    auto& other = AddPeer("ann", "id-a");
    auto& mate = AddPeer("cid", "id-c");
    for (auto* p : {&other, &mate}) {
        (*p)->JoinRoom("r");
        Step(3);
    }
    // Bob writes the teams as master, since the session does not take a team from another player's
    // write. Ann alone is in team 2; bob and cid are in team 1.
    b->SetPlayerProperties(other.actor(), {{std::string("FootballTeam"), std::int32_t{2}}});
    b->SetPlayerProperties(mate.actor(), {{std::string("FootballTeam"), std::int32_t{1}}});
    Step(2);
    session->goCounterDone = true;
    StepSeconds(2.0);
    EXPECT_EQ(Heard(mate, "ShowGameOver"), 0);
    // Ann was the last player of team 2, so her leaving ends the game although 200 s had been set
    // and cid is still there.
    other->LeaveRoom();
    StepSeconds(1.5);
    EXPECT_EQ(Heard(mate, "ShowGameOver"), 1);
    // The restart routine is started by hand to show that after such an end it sends no countdown
    // at all.
    session->StartRoutine(session->AutoRestart());
    StepSeconds(2.0);
    EXPECT_EQ(Heard(mate, "UpdateRestartCounter"), 0);
}

// Hand-over: ann is the master, the game is bob, cid and dan are scripted too.
class HandOver : public OnlineSessionFixture {
protected:
    Peer *a = nullptr, *c = nullptr, *d = nullptr;
    platform::RoomClient* b = nullptr;
    NetworkLobby* lobby = nullptr;
    void Build(std::uint32_t clockStartMs) {
        // The hub fixes where the network clock starts, so it comes before the clients. They get
        // their actor numbers in order: ann 1, bob 2, cid 3, dan 4; the log texts and the held
        // notice below rely on these.
        MakeHub(clockStartMs);
        a = &AddPeer("ann", "id-a");
        b = &Game("bob", "id-b");
        c = &AddPeer("cid", "id-c");
        d = &AddPeer("dan", "id-d");
        Meet({a->client.get(), b, c->client.get(), d->client.get()}, 6);
        // This flag is static, so it is set before the component is made and outlives it; TearDown
        // resets the lobby's static state for the next test.
        NetworkLobby::startDuties = false;
        lobby = engine::GameObject::Create("NetworkLobby")->AddComponent<NetworkLobby>();
        BuildSession(200.0f);
    }
    void TearDown() override {
        NetworkLobby::ResetForTests();
        OnlineSessionFixture::TearDown();
    }
    static std::int64_t Seconds(platform::RoomClient& p, int back) {
        // The clock is 32 bits of milliseconds, which wraps after 4294967 whole seconds. Adding
        // the period before the remainder keeps the result from going negative: 3 s back from
        // second 1 gives 4294965.
        constexpr std::int64_t kPeriod = 4294967;
        return (static_cast<std::int64_t>(p.ServerTime()) - back + kPeriod) % kPeriod;
    }
    void Publish(Peer& p, std::int64_t value) {
        p->SetPlayerProperties(p.actor(), {{std::string("ServerTime"), value}});
    }
    // ann publishes once and falls silent; cid stays 3 s behind, dan current.
    void SilentMaster(std::uint32_t clockStartMs) {
        Build(clockStartMs);
        Publish(*a, Seconds(*a->client, 0));
        // Only ann's value ages without renewal. Cid's is the oldest of those still renewed, so
        // cid and not dan must be chosen; the loop stops once that happens and gives up after 10
        // s.
        for (int s = 0; s < 10 && !(*c)->IsMasterClient(); ++s) {
            Publish(*c, Seconds(*c->client, 3));
            Publish(*d, Seconds(*d->client, 0));
            StepSeconds(1.0);
        }
        EXPECT_TRUE((*c)->IsMasterClient());
        EXPECT_TRUE(log.Contains("Master Server Is Dead master name is ann"));
        EXPECT_TRUE(log.Contains("Switch master server to cid ID id-c"));
    }
};

TEST_F(HandOver, ASilentMasterIsReplacedByTheOldestFreshPlayer) { SilentMaster(0); }

// Started 3 s before the network clock wraps: ages are taken on the wrapping clock.
TEST_F(HandOver, ASilentMasterIsReplacedAcrossTheClocksWrap) { SilentMaster(0xFFFFFFFFu - 2999u); }

TEST_F(HandOver, TheNewMasterTakesOverAndForgedCallsAndWritesChangeNothing) {
    Build(0);
    session->goCounterDone = true;
    // A master notice held for the game: only the service's master's calls act.
    hub->Hold(2, platform::RoomOp::MasterChanged);
    (*c)->SetMasterClient(c->actor());
    Step(2);
    // The room already has cid as master, while bob, whose notice is held back, still takes ann
    // for it. Her call must be refused all the same.
    Send(*a, "ShowGameOver", {});
    Step(2);
    EXPECT_FALSE(session->isGameOver);
    EXPECT_TRUE(log.Contains("ShowGameOver on view 2 from actor 1 refused: rule master"));
    (*c)->SetMasterClient(a->actor());
    Step(2);
    // Mastership is back with ann before the held notices go out, so bob works through both and
    // ends on ann again.
    hub->Release(2, platform::RoomOp::MasterChanged);
    Step(2);
    ASSERT_EQ(b->MasterActor(), a->actor());

    (*a)->LeaveRoom();
    Step(2);
    ASSERT_TRUE(b->IsMasterClient());
    EXPECT_EQ(PropertyOr<std::string>((*c)->RoomProperties(), "platform", ""), "ANDROID") << "the new master's keys";
    StepSeconds(1.2);
    EXPECT_GE(Heard(*c, "updateTimer"), 1);
    StepSeconds(5.0);
    EXPECT_GT(PropertyOr<std::int32_t>((*c)->RoomProperties(), "GameTime", -1), 120);

    // cid's forged calls and writes.
    log.Clear();
    const float left = session->timeLeft;
    const std::int32_t dActor = d->actor();
    // The arguments name bob, the real master, but the call comes from cid; the actual sender
    // decides, not the name it passes.
    Send(*c, "updateTimer", {10.0f, ActorRef{b->LocalPlayer().actor}, 0.0f});
    Send(*c, "ShowGameOver", {});
    Send(*c, "IAmMasterHere", {ActorRef{c->actor()}});
    Send(*c, "SetPlayerScore", {dActor, std::int32_t{5}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    (*c)->Call(c->lobby, "LoadLevel", Target::Others, {std::string("SessionArena"), std::int16_t{1}, 0.0f});
    (*c)->Call(c->lobby, "playerIsReadyToStart", Target::Others, {ActorRef{dActor}, std::string("dan")});
    // Here the write itself fails: a player who is not the master cannot set another player's
    // properties.
    EXPECT_FALSE((*c)->SetPlayerProperties(dActor, {{std::string("FootballTeam"), std::int32_t{2}}}));
    Step(3);
    // The clock is running, hence the half second of tolerance; an accepted call would have pulled
    // it down to about 10.
    EXPECT_NEAR(session->timeLeft, left, 0.5f);
    EXPECT_FALSE(session->isGameOver);
    EXPECT_TRUE(b->IsMasterClient());
    EXPECT_EQ(session->GetPlayer(dActor)->GoalCount, 0);
    EXPECT_FALSE(lobby->serverStarted);
    EXPECT_FALSE(b->Player(dActor)->customProperties.Contains("readyToStart"));
    for (const char* call : {"updateTimer", "ShowGameOver", "IAmMasterHere", "SetPlayerScore", "LoadLevel",
                             "playerIsReadyToStart"})
        EXPECT_TRUE(log.Contains(std::string(call) + " on view")) << call;
    // cid's own: its team is logged and not copied; its score, all-zero scores and open calls act.
    (*c)->SetPlayerProperties(c->actor(), {{std::string("FootballTeam"), std::int32_t{2}}});
    Send(*c, "SetPlayerScore", {c->actor(), std::int32_t{4}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Send(*c, "SetPlayerScore", {dActor, std::int32_t{0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Send(*c, "callUpdateTeamRank", {});
    Step(3);
    // Cid may write its own property in the room, but the session copies a team only when the
    // master wrote it.
    EXPECT_EQ(session->GetPlayer(c->actor())->team, FootballTeam::None);
    EXPECT_TRUE(log.Contains("FootballTeam of 3 not written by the master"));
    EXPECT_EQ(session->GetPlayer(c->actor())->GoalCount, 4);
    // Refusals are logged by call name and the log was cleared before cid's calls, so the missing
    // line shows that this call was let through.
    EXPECT_FALSE(log.Contains("callUpdateTeamRank on view"));
}

} // namespace
