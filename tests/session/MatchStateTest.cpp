// The match's state in the room: player ids, remote cars of late joiners, leavers, property
// copies, and forged calls and writes of another player.
#include <gtest/gtest.h>

#include "OnlineSessionFixture.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "replay/GameSessionPlayer.h"
#include "session/arena/NetworkBall.h"

using platform::ActorRef;
using platform::RoomArray;
using Target = platform::RoomClient::Target;

namespace {

using MatchState = OnlineSessionFixture;

// Checks that the session's players, cars and balls follow what happens in the room. This helper
// builds the arguments of a car's creation call, with the owner and the view number free to choose
// so that a false owner can be tried too. The tests bring the game and scripted peers into one
// room, let peers send calls, write properties or leave, and step before they read the session or
// the room.
RoomArray Car(std::int32_t owner, std::int32_t view) {
    return {ActorRef{owner}, view, std::string("Dodge_Challenger"), platform::RoomVector{0, 0.5f, 0},
            platform::RoomRotation{0, 0, 0, 1}, false, std::string("paint")};
}


TEST_F(MatchState, TheMasterWritesEverySlotsIdAndOthersNone) {
    auto& b = Game("bob", "id-b");
    Meet({&b}, 6);
    BuildSession();
    auto& a = AddPeer("ann", "id-a");
    auto& c = AddPeer("cid", "id-c");
    auto& d = AddPeer("dan", "id-d");
    // The peers join one at a time with steps between, so the slots fill in a known order after
    // bob.
    for (auto* p : {&a, &c, &d}) {
        (*p)->JoinRoom("r");
        Step(3);
    }
    Step(3);
    const auto& props = a->RoomProperties();
    // All six slots of the room are written, the two empty ones with the text "null"; there is no
    // seventh.
    const char* want[] = {"id-b", "id-a", "id-c", "id-d", "null", "null"};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(PropertyOr<std::string>(props, "pid" + std::to_string(k), "?"), want[k - 1]) << k;
    EXPECT_FALSE(props.Contains("pid7"));
}

TEST_F(MatchState, ALateJoinerMakesBufferedCarsHiddenInAReplayAndLeaversAreCleanedUp) {
    auto& a = AddPeer("ann", "id-a");
    auto& b = Game("bob", "id-b");
    // Bob stays out for now, so ann's calls reach him only because they are buffered for later
    // joiners. Her numbers are 1001 for the car and 1002 for the ball.
    Meet({a.client.get()}, 6);
    Send(a, "InstantiateRpc", Car(a.actor(), a.actor() * 1000 + 1), Target::OthersBuffered);
    Send(a, "InstantiateBallRpc", {ActorRef{a.actor()}, a.actor() * 1000 + 2}, Target::OthersBuffered);
    Step(2);
    // The level load holds the queue from the join on; the buffered calls wait for the session.
    struct HoldOnJoin : platform::MatchmakingCallbacks {
        platform::RoomClient* client = nullptr;
        void OnJoinedRoom() override { client->SetQueuePaused(true); }
    } hold;
    hold.client = &b;
    b.AddCallbackTarget(&hold);
    b.JoinRoom("r");
    Step(3);
    // The target is a local object, so it is taken off the client as soon as the join is done.
    b.RemoveCallbackTarget(&hold);
    ASSERT_TRUE(b.InRoom());
    BuildSession();
    // The replay flag is set before the queue is released, so the car is created while the replay
    // is on.
    session->isReplayPlaying = true;
    b.SetQueuePaused(false);
    Step(3);
    auto& c = AddPeer("cid", "id-c");
    c->JoinRoom("r");
    Step(3);
    // Cid, actor 3, names ann as the owner, and the sender does not match.
    Send(c, "InstantiateRpc", Car(a.actor(), 1005));   // forged: not its own
    Step(3);

    NetworkRigidbody* car = session->FindCar(1001);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(session->FindCar(1005), nullptr);
    EXPECT_TRUE(log.Contains("InstantiateRpc on view 2 from actor 3 refused"));
    ASSERT_TRUE(car->owner);
    EXPECT_EQ(car->owner->id, a.actor());
    EXPECT_EQ(car->photonOwner, a.actor());
    EXPECT_FALSE(car->IsMine());
    EXPECT_FALSE(car->visible) << "hidden while the goal replay plays";
    ASSERT_NE(session->FindBall(1002), nullptr);
    session->isReplayPlaying = false;
    Step(2);
    EXPECT_TRUE(car->visible) << "shown the frame after the replay";

    // A computer driver the leaver ran passes to the master; its own car and ball go.
    auto ai = std::make_shared<GameSessionPlayer>(false, 900, "bot");
    ai->isAI = true;
    // Ann runs this driver, so her leaving must change only its realOwner, to bob as the new
    // master, and leave player 900 in the session.
    ai->realOwner = *b.Player(a.actor());
    session->AddPlayers({ai});
    Step(1);
    a->LeaveRoom();
    Step(4);
    ASSERT_TRUE(b.IsMasterClient());
    EXPECT_EQ(session->FindCar(1001), nullptr);
    EXPECT_EQ(session->FindBall(1002), nullptr);
    EXPECT_EQ(session->GetPlayer(a.actor()), nullptr);
    ASSERT_NE(session->GetPlayer(900), nullptr);
    EXPECT_EQ(session->GetPlayer(900)->realOwner.actor, b.LocalPlayer().actor);
    auto& e = AddPeer("eve", "id-e");
    e->JoinRoom("r");
    Step(3);
    // Ann's buffered calls went with her; otherwise eve would create a car and a ball that nobody
    // owns.
    EXPECT_EQ(Heard(e, "InstantiateRpc") + Heard(e, "InstantiateBallRpc"), 0) << "the leaver's calls reach no joiner";
}

TEST_F(MatchState, OnlyWatchersLeftTheMasterClosesTheRoom) {
    auto& b = Game("bob", "id-b");
    b.LocalPlayer().customProperties.Set(std::string("watcher"), true);
    Meet({&b}, 6);
    BuildSession();
    auto& a = AddPeer("ann", "id-a");
    a->LocalPlayer().customProperties.Set(std::string("watcher"), true);
    auto& c = AddPeer("cid", "id-c");
    for (auto* p : {&a, &c}) {
        (*p)->JoinRoom("r");
        Step(3);
    }
    // Cid is the only one who is not a watcher. Once cid is gone, bob as master closes the room,
    // which puts out both ann and himself.
    c->LeaveRoom();
    Step(4);
    EXPECT_FALSE(a->InRoom());
    EXPECT_EQ(a->LastCause(), platform::DisconnectCause::DisconnectByServer);
    EXPECT_FALSE(b.InRoom());
}

TEST_F(MatchState, PlayerChangesAreCopiedButATeamOnlyFromTheMaster) {
    auto& a = AddPeer("ann", "id-a");
    auto& b = Game("bob", "id-b");
    auto& c = AddPeer("cid", "id-c");
    Meet({a.client.get(), &b, c.client.get()}, 6);
    BuildSession();
    // Cid writes its own team and is ignored; ann, the master, writes bob's and it is copied.
    c->SetPlayerProperties(c.actor(), {{std::string("FootballTeam"), std::int32_t{2}}});
    a->SetPlayerProperties(b.LocalPlayer().actor, {{std::string("FootballTeam"), std::int32_t{1}}});
    // "Image" of another kind stops the rest of that change.
    a->SetPlayerProperties(a.actor(), {{std::string("ping"), std::int32_t{42}},
                                       {std::string("Image"), std::int32_t{7}},
                                       {std::string("rank"), 3.5f}});
    Step(4);
    EXPECT_EQ(session->GetPlayer(c.actor())->team, FootballTeam::None);
    EXPECT_TRUE(log.Contains("FootballTeam of 3 not written by the master"));
    EXPECT_EQ(session->GetPlayer(b.LocalPlayer().actor)->team, FootballTeam::Red);
    // The ping stands before the bad "Image" and is taken; the rank comes after it and keeps its
    // 0.
    EXPECT_EQ(session->GetPlayer(a.actor())->ping, 42);
    EXPECT_EQ(session->GetPlayer(a.actor())->rank, 0.0f);
}

} // namespace
