/*
 * Tests which room calls a receiver runs, given who sent them and what they carry. Several clients
 * share one in-process room; a Listener puts the rules of a view kind on a view and notes the
 * calls that got through, while refusals are read from the captured log. Calls and role changes
 * travel only when the room is stepped, so each group of sends is followed by a Step before
 * anything is checked. The last test applies the same idea to writes into other players' property
 * tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomPeers.h"
#include "multiplayer/CallRules.h"
#include "support/LogCapture.h"

using platform::ActorRef;
using platform::RoomArray;
using platform::RoomClient;
using platform::RoomView;
using CallRules::ViewKind;

namespace {

// A view on one client that notes every call its handlers ran.
struct Listener {
    // The handlers capture this and the client is handed the address of the view, so a Listener
    // must stay where it was built for as long as the room delivers calls.
    RoomView view;
    std::vector<std::string> ran;
    Listener(RoomClient& client, std::int32_t id, ViewKind kind, const std::vector<std::string>& calls) {
        view.viewId = id;
        CallRules::Apply(view, kind);
        for (const auto& name : calls)
            view.On(name, {}, [this, name](const platform::CallInfo& i, const RoomArray&) {
                // The sender goes into the note, so one comparison checks which calls ran, in what
                // order and from whom.
                ran.push_back(name + " from " + std::to_string(i.sender));
            });
        client.RegisterView(&view);
    }
};

// Builds a score of thirteen values: the player's actor id, the goals, then eleven zeros. With
// goals = 0 everything after the id is zero, which is the form the score rule accepts from anyone.
RoomArray Score(std::int32_t id, std::int32_t goals) {
    RoomArray a{id, goals};
    for (int i = 0; i < 11; ++i) a.emplace_back(std::int32_t{0});
    return a;
}

class CallRulesTest : public ::testing::Test {
protected:
    // Declared before room, which is built with a reference to it; members are constructed in this
    // order and destroyed in reverse.
    engine::ManualClock clock;
    LogCapture log;
    RoomPeers room{clock};
    // Checks set through CallRules are global, so one left behind would decide calls in later
    // tests.
    void TearDown() override { CallRules::ResetChecks(); }
};

TEST_F(CallRulesTest, ForgedCallsRunNothingAndAreLoggedOwnOnesAct) {
    auto& a = room.Add("ann");   // actor 1, the master
    auto& b = room.Add("bob");
    auto& c = room.Add("cid");
    auto& d = room.Add("dan");
    room.Meet({&a, &b, &c, &d});
    const std::vector<std::string> session = {"updateTimer", "ShowGameOver", "IAmMasterHere", "SetPlayerScore",
                                              "callUpdateTeamRank", "InstantiateRpc", "AddExtraTime"};
    const std::vector<std::string> lobby = {"playerIsReadyToStart", "LoadLevel", "addPlayer", "setPlayerPing"};
    Listener atB(*b.client, 2, ViewKind::Session, session);
    Listener lobbyAtB(*b.client, 1, ViewKind::Controller, lobby);
    // These views only carry the id a call is addressed to. They are not registered, so C and A
    // send without listening themselves.
    RoomView fromC, lobbyFromC, fromA;
    fromC.viewId = fromA.viewId = 2;
    lobbyFromC.viewId = 1;

    struct Forged {
        const char* call;
        RoomArray args;
        const char* rule;
    };
    // Each row is sent by actor 3, who is not the master. The two InstantiateRpc rows break one
    // rule each: the first names actor 4 as its owner, the second names actor 3 but brings view id
    // 4001, which lies in actor 4's range.
    const Forged forged[] = {
        {"updateTimer", {100.0f, ActorRef{2}, 1.0f}, "master"},
        {"ShowGameOver", {}, "master"},
        {"IAmMasterHere", {ActorRef{3}}, "master"},
        {"SetPlayerScore", Score(4, 9), "master, own id or all zero"},
        {"InstantiateRpc", {ActorRef{4}, std::int32_t{4001}}, "self(0)"},
        {"InstantiateRpc", {ActorRef{3}, std::int32_t{4001}}, "own view id(1)"},
    };
    for (const auto& f : forged) c->Call(fromC, f.call, RoomClient::Target::Others, f.args);
    c->Call(lobbyFromC, "playerIsReadyToStart", RoomClient::Target::Others, {ActorRef{4}, std::string("dan")});
    c->Call(lobbyFromC, "LoadLevel", RoomClient::Target::Others, {std::string("gameTrack"), std::int16_t{1}, 0.0f});
    room.Step();
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(atB.ran.empty()) << atB.ran.front();
    EXPECT_TRUE(lobbyAtB.ran.empty());
    for (const auto& f : forged)
        EXPECT_TRUE(log.Contains(std::string("room call ") + f.call + " on view 2 from actor 3 refused: rule " + f.rule))
            << f.call << " " << f.rule;
    EXPECT_TRUE(log.Contains("playerIsReadyToStart on view 1 from actor 3 refused: rule self(0)"));
    EXPECT_TRUE(log.Contains("LoadLevel on view 1 from actor 3 refused: rule master"));

    // What C may send acts: its own score, anyone's all-zero score, its own car, open calls.
    c->Call(fromC, "SetPlayerScore", RoomClient::Target::Others, Score(3, 2));
    c->Call(fromC, "SetPlayerScore", RoomClient::Target::Others, Score(4, 0));
    // View id 3001 is 3 * 1000 + 1 and so belongs to the sender, unlike the 4001 refused above.
    c->Call(fromC, "InstantiateRpc", RoomClient::Target::Others, {ActorRef{3}, std::int32_t{3001}});
    c->Call(fromC, "callUpdateTeamRank", RoomClient::Target::Others, {});
    c->Call(lobbyFromC, "playerIsReadyToStart", RoomClient::Target::Others, {ActorRef{3}, std::string("cid")});
    c->Call(lobbyFromC, "addPlayer", RoomClient::Target::Others, {ActorRef{2}, std::string("car"), true});
    // The master's.
    a->Call(fromA, "updateTimer", RoomClient::Target::Others, {100.0f, ActorRef{1}, 1.0f});
    a->Call(fromA, "AddExtraTime", RoomClient::Target::Others, {});
    // The same kind of score for another player that was refused from actor 3 passes here, because
    // the sender is the master.
    a->Call(fromA, "SetPlayerScore", RoomClient::Target::Others, Score(4, 3));
    room.Step();
    // The list holds exactly the accepted calls in sending order; a refused one from the first
    // round would show up as an extra entry.
    EXPECT_EQ(atB.ran, (std::vector<std::string>{"SetPlayerScore from 3", "SetPlayerScore from 3",
                                                 "InstantiateRpc from 3", "callUpdateTeamRank from 3",
                                                 "updateTimer from 1", "AddExtraTime from 1",
                                                 "SetPlayerScore from 1"}));
    EXPECT_EQ(lobbyAtB.ran, (std::vector<std::string>{"playerIsReadyToStart from 3", "addPlayer from 3"}));
}

TEST_F(CallRulesTest, MasterIsTheServicesNotTheReceiversLaggingView) {
    auto& a = room.Add("ann");
    auto& b = room.Add("bob");
    auto& c = room.Add("cid");
    room.Meet({&a, &b, &c});
    room.hub->Hold(2, platform::RoomOp::MasterChanged);   // b keeps believing a is master
    c->SetMasterClient(3);
    room.Step();
    // Makes sure the two views really differ: b still names actor 1 while the room has moved on to
    // 3. Without this the refusal of a's call below would prove nothing.
    ASSERT_EQ(b->MasterActor(), 1);
    Listener atB(*b.client, 2, ViewKind::Session, {"ShowGameOver", "IAmMasterHere"});
    RoomView v;
    v.viewId = 2;
    a->Call(v, "ShowGameOver", RoomClient::Target::Others, {});
    c->Call(v, "ShowGameOver", RoomClient::Target::Others, {});
    c->Call(v, "IAmMasterHere", RoomClient::Target::Others, {ActorRef{3}});
    room.Step();
    // b runs the calls of actor 3 and refuses that of actor 1, the opposite of what its own belief
    // would give. The decision therefore rests on what is delivered with the call and not on b's
    // MasterActor.
    EXPECT_EQ(atB.ran, (std::vector<std::string>{"ShowGameOver from 3", "IAmMasterHere from 3"}));
    EXPECT_TRUE(log.Contains("ShowGameOver on view 2 from actor 1 refused: rule master"));

    // Kept calls keep the stamp they were taken with: a joiner hears the old master's buffered
    // call as the master's, though a is no longer master.
    c->SetMasterClient(1);
    room.Step();
    a->Call(v, "ShowGameOver", RoomClient::Target::OthersBuffered, {});
    room.Step();
    c->SetMasterClient(3);
    room.Step();
    auto& d = room.Add("dan");
    // The view and its handler are in place before d joins, so the buffered call finds them when
    // it is replayed.
    Listener atD(*d.client, 2, ViewKind::Session, {"ShowGameOver"});
    d->JoinRoom("r");
    room.Step();
    EXPECT_EQ(atD.ran, (std::vector<std::string>{"ShowGameOver from 1"}));
}

TEST_F(CallRulesTest, OwnerRuleAndLocalCallsAndCustomChecks) {
    auto& a = room.Add("ann");
    auto& b = room.Add("bob");
    room.Meet({&a, &b});
    Listener carAtA(*a.client, 2001, ViewKind::Car, {"ChangeStateRPC"});
    Listener carAtB(*b.client, 2001, ViewKind::Car, {"ChangeStateRPC"});
    // Both copies of the view must name actor 2 as owner, since each receiver judges the call by
    // its own copy.
    carAtA.view.ownerActor = carAtB.view.ownerActor = 2;
    a->Call(carAtA.view, "ChangeStateRPC", RoomClient::Target::All, {std::int32_t{1}});
    b->Call(carAtB.view, "ChangeStateRPC", RoomClient::Target::All, {std::int32_t{2}});
    room.Step();
    EXPECT_EQ(carAtA.ran, std::vector<std::string>{"ChangeStateRPC from 2"});
    EXPECT_EQ(carAtB.ran, std::vector<std::string>{"ChangeStateRPC from 2"}) << "the owner's runs at once on itself";
    // One refusal comes from each client. The call to All also runs through the rule on a itself,
    // so a sender cannot get round the owner rule locally.
    EXPECT_EQ(log.CountContaining("ChangeStateRPC on view 2001 from actor 1 refused: rule owner"), 2);

    // A check set for a call replaces the table's stand-in on views made from then on.
    CallRules::SetCheck(ViewKind::Session, "skipReplayRPC", "scoring car's owner",
                        [](const platform::CallInfo& i, const RoomArray&) { return i.sender == 2; });
    Listener atA(*a.client, 2, ViewKind::Session, {"skipReplayRPC"});
    RoomView v;
    v.viewId = 2;
    b->Call(v, "skipReplayRPC", RoomClient::Target::Others, {std::int32_t{5}});
    room.Step();
    // The local part of a call to All is judged at once, so the refusal can be checked without
    // another Step.
    a->Call(atA.view, "skipReplayRPC", RoomClient::Target::All, {std::int32_t{5}});
    EXPECT_EQ(atA.ran, std::vector<std::string>{"skipReplayRPC from 2"});
    EXPECT_TRUE(log.Contains("skipReplayRPC on view 2 from actor 1 refused: rule scoring car's owner"));
}

TEST_F(CallRulesTest, WritesToAnotherTableOnlyFromTheMasterAndTheNewMasterHearsFirst) {
    auto& a = room.Add("ann");
    auto& b = room.Add("bob");
    auto& c = room.Add("cid");
    room.Meet({&a, &b, &c});
    const PropertyTable team{{std::string("FootballTeam"), std::int32_t{2}}};
    EXPECT_FALSE(c->SetPlayerProperties(2, team)) << "refused before it is sent";
    // a gives the role to b but does not hear it yet: its write reaches the service as a non-master's.
    room.hub->Hold(1, platform::RoomOp::MasterChanged);
    a->SetMasterClient(2);
    room.Step();
    // The client still believes it is master and lets the write go, hence true. That means only
    // that it was sent; the service refuses it, and b sees no change in actor 3's table.
    EXPECT_TRUE(a->SetPlayerProperties(3, team));
    room.Step();
    EXPECT_FALSE(b->Player(3)->customProperties.Contains("FootballTeam"));
    EXPECT_TRUE(log.Contains("actor 1 may not write the table of actor 3"));
    room.hub->Release(1, platform::RoomOp::MasterChanged);
    room.Step();
    // The master writes another's; every receiver is told the writer was the master.
    EXPECT_TRUE(b->SetPlayerProperties(3, team));
    c->SetPlayerProperties(3, {{std::string("ping"), std::int32_t{40}}});
    room.Step();
    EXPECT_TRUE(c.rec.Has("player 3 FootballTeam by 2"));

    // The master leaves: the new master hears of its role before the leave.
    b->LeaveRoom();
    room.Step();
    auto& ev = c.rec.events;
    const auto master = std::find(ev.begin(), ev.end(), "master 1 by 0");
    const auto left = std::find(ev.begin(), ev.end(), "player left 2");
    // Both events must be found before their order is compared: a missing leave event would be
    // end(), and the comparison would then pass for the wrong reason.
    ASSERT_NE(master, ev.end());
    ASSERT_NE(left, ev.end());
    EXPECT_LT(master, left);
}

} // namespace
