// The network car in a room of the room service: teleports, the owner rule of its calls,
// cones, the stream's order under a bad network and a computer car changing hands.
#include <gtest/gtest.h>

#include <limits>

#include "CarRoomFixture.h"
#include "NetworkCarFixture.h"
#include "car/vehicle/CarControl.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "world/CarSmoke.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Where a car stands on the floor: its suspension moves it up and down.
Vector3 Ground(const NetworkRigidbody* car) {
    const Vector3 p = car->gameObject()->transform()->position();
    return {p.x, 0, p.z};
}

class CarRoom : public CarRoomFixture {
public:
    void SetUp() override {
        CarRoomFixture::SetUp();
        peer = &Peer();
        BuildSession();
        me = game->LocalPlayer().actor;
        other = peer->LocalPlayer().actor;
        AddPlayer(me);
        AddPlayer(other);
        mine = MakeCar(me, me * 1000 + 1, true);
        theirs = MakeCar(other, other * 1000 + 1, false, {10, 0.5f, 0});
        theirs->gameObject()->GetComponent<platform::NetworkView>()->view.ownerActor = other;
        Pump();
    }
    platform::RoomClient* peer = nullptr;
    std::int32_t me = 0, other = 0;
    NetworkRigidbody* mine = nullptr;
    NetworkRigidbody* theirs = nullptr;
};

TEST_F(CarRoom, OnlineCarsJoinGroupTenWithSmokeAndNumbersFromTheCounter) {
    for (NetworkRigidbody* car : {mine, theirs}) {
        EXPECT_EQ(car->gameObject()->GetComponent<platform::NetworkView>()->view.group, 10);
        EXPECT_NE(car->gameObject()->GetComponent<CarSmoke>(), nullptr);
    }
    EXPECT_EQ(mine->myId, 0);
    EXPECT_EQ(theirs->myId, 1);
}

TEST_F(CarRoom, TheOwnersTeleportActsEverywhereANonOwnersOnlyMarks) {
    PeerView seen(*peer, me * 1000 + 1, me, {"teleportRPC"});
    mine->rigidbody()->SetVelocity({5, 0, 0});
    mine->carControl->motorInput = 1.0f;
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    mine->Teleport({3, 1, 4}, turn);
    EXPECT_EQ(mine->gameObject()->transform()->position(), Vector3(3, 1, 4));   // itself at once
    EXPECT_EQ(mine->rigidbody()->velocity(), Vector3::zero());
    EXPECT_EQ(mine->carControl->motorInput, 0.0f);
    Pump(2);
    ASSERT_EQ(seen.Count("teleportRPC"), 1);
    EXPECT_EQ(*seen.calls[0].args[0].Get<platform::RoomVector>(), (platform::RoomVector{3, 1, 4}));

    PeerView theirSeen(*peer, other * 1000 + 1, other, {"teleportRPC"});
    const Vector3 before = Ground(theirs);
    theirs->teleported = false;
    theirs->Teleport({50, 1, 50}, Quaternion::identity());
    Pump(2);
    EXPECT_TRUE(theirs->teleported);
    EXPECT_EQ(Ground(theirs), before);
    EXPECT_EQ(theirSeen.Count("teleportRPC"), 0);
}

TEST_F(CarRoom, CallsOnACarAreHeardFromItsOwnerOnly) {
    // The peer forges calls on the game's car and sends honest ones on its own.
    PeerView forged(*peer, me * 1000 + 1, me, {});
    PeerView own(*peer, other * 1000 + 1, other, {});
    const Vector3 at = Ground(mine);
    log.Clear();
    peer->Call(forged.view, "teleportRPC", platform::RoomClient::Target::Others,
               {platform::RoomVector{90, 1, 90}, platform::RoomRotation{}});
    peer->Call(forged.view, "receivePause", platform::RoomClient::Target::Others, {});
    Pump(2);
    EXPECT_EQ(Ground(mine), at);
    EXPECT_FALSE(mine->freez);
    const std::string from = " from actor " + std::to_string(other) + " refused: rule owner";
    EXPECT_TRUE(log.Contains("room call teleportRPC on view " + std::to_string(me * 1000 + 1) + from));
    EXPECT_TRUE(log.Contains("room call receivePause on view " + std::to_string(me * 1000 + 1) + from));

    peer->Call(own.view, "teleportRPC", platform::RoomClient::Target::Others,
               {platform::RoomVector{20, 1, 20}, platform::RoomRotation{}});
    peer->Call(own.view, "receivePause", platform::RoomClient::Target::Others, {});
    Pump(2);
    EXPECT_EQ(Ground(theirs), Vector3(20, 0, 20));
    EXPECT_TRUE(theirs->freez);
    peer->Call(own.view, "receiveResume", platform::RoomClient::Target::Others, {});
    Pump(2);
    EXPECT_FALSE(theirs->freez);

    // A pose that is not finite never reaches physics.
    log.Clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    peer->Call(own.view, "teleportRPC", platform::RoomClient::Target::Others,
               {platform::RoomVector{nan, 1, 20}, platform::RoomRotation{}});
    Pump(2);
    EXPECT_EQ(Ground(theirs), Vector3(20, 0, 20));
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(CarRoom, AConeCountsOnlyWithTwoPlayersAndNotesTheRoomsCount) {
    mine->ConeIsCollectedByMe(1);
    EXPECT_TRUE(mine->driftOnlineMatch.PlayConeCollected.empty());
    mine->ConeIsCollectedByOther(2);
    mine->ConeIsCollectedByMe(3);
    ASSERT_EQ(mine->driftOnlineMatch.PlayConeCollected.size(), 2u);
    EXPECT_FALSE(mine->driftOnlineMatch.PlayConeCollected[0].CollectedByMe);
    EXPECT_TRUE(mine->driftOnlineMatch.PlayConeCollected[1].CollectedByMe);
    EXPECT_EQ(mine->driftOnlineMatch.PlayConeCollected[0].PlayerCount, 2);
}

TEST_F(CarRoom, SetMultiplayerInfoMarksAnOwnedPlayerCarAndNamesIt) {
    PlayerPrefsWrapper::SetString("playerName", "Zed");
    for (NetworkRigidbody* car : {mine, theirs}) {
        car->SetIsMine(false);
        car->SetIsPlayer(true);
        car->StartRoutine(car->SetMultiplayerInfo());
    }
    const std::string theirName = theirs->gameObject()->name();
    Pump();
    EXPECT_TRUE(mine->IsMine());
    EXPECT_EQ(mine->gameObject()->name(), "Zed");
    EXPECT_FALSE(theirs->IsMine());
    EXPECT_EQ(theirs->gameObject()->name(), theirName);
}

// 200 updates under reordering, loss and jitter: the accepted clock never goes back. Then the
// computer car passes to another player: its first update is taken with an older clock and
// the old owner's late ones never.
TEST_F(CarRoom, TheStreamNeverGoesBackAndANewOwnerTakesOver) {
    hub->SetFaults({0.03, 0.08, 0.2});
    auto* view = theirs->gameObject()->GetComponent<platform::NetworkView>();
    view->view.ownership = platform::ViewOwnership::Takeover;
    PeerView old(*peer, other * 1000 + 1, other, {});
    old.view.ownership = platform::ViewOwnership::Takeover;   // the owner's stream tells the service so
    int sent = 0;
    old.write = [&] {
        CarMessage m;
        m.position = {static_cast<float>(sent), 0.5f, 0};
        m.clock = 100.0f + 0.1f * static_cast<float>(sent);
        m.counter = ++sent;
        return m.Items();
    };
    double last = -1;
    int accepted = 0, backwards = 0;
    for (int frame = 0; frame < 2000 && sent < 200; ++frame) {
        Pump();
        if (!theirs->m_HasState) continue;
        if (theirs->m_State.timestampSrv != last) ++accepted;
        if (theirs->m_State.timestampSrv < last) ++backwards;
        last = theirs->m_State.timestampSrv;
    }
    EXPECT_EQ(sent, 200);
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(accepted, 100);

    // The new owner counts from its own first message, with a clock older than the held one.
    platform::RoomClient& next = Peer();
    PeerView taker(next, other * 1000 + 1, other, {});
    taker.view.ownership = platform::ViewOwnership::Takeover;
    ASSERT_TRUE(next.RequestOwnership(taker.view));
    old.view.ownership = platform::ViewOwnership::Fixed;   // the old owner keeps streaming
    int taken = 0;
    taker.write = [&] {
        CarMessage m;
        m.clock = 5.0f + 0.1f * static_cast<float>(taken);
        m.counter = ++taken;
        return m.Items();
    };
    bool newOwnerSeen = false;
    int lateFromOld = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Pump();
        if (theirs->m_State.timestampSrv < 100.0) newOwnerSeen = true;
        if (newOwnerSeen && theirs->m_State.timestampSrv >= 100.0) ++lateFromOld;
    }
    EXPECT_TRUE(newOwnerSeen);
    EXPECT_EQ(lateFromOld, 0);
    EXPECT_EQ(view->view.ownerActor, next.LocalPlayer().actor);
    EXPECT_GT(sent, 200);   // the old owner did send on
}

} // namespace
