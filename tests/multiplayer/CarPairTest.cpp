// The game and a scripted peer in one room: the peer hears the game's car announced and its
// eleven items at the serialisation rate; the peer's car appears on the game and follows its
// stream.
#include <gtest/gtest.h>

#include "CarRoomFixture.h"
#include "NetworkCarFixture.h"
#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "world/Portals.h"

namespace {

using CarPair = CarRoomFixture;

TEST_F(CarPair, ThePeerHearsTheGamesCarAndItsElevenItemsAtTheSerialisationRate) {
    platform::RoomClient& peer = Peer();
    BuildSession();
    const std::int32_t me = game->LocalPlayer().actor;
    Pump(5);

    // The game's car, as the online set-up makes and announces it.
    const std::int32_t myView = game->AllocateViewId();
    auto action = session->CreateCar(me, myView, true, "Dodge_Challenger", {-6, 0.5f, 0},
                                     engine::Quaternion::identity(), false, "");
    ASSERT_TRUE(action && action->rigid);
    PeerView heard(peer, GameSession::kSessionViewId, 0, {"InstantiateRpc"});
    PeerView mineSeen(peer, myView, me, {});
    auto* sessionView = session->gameObject()->GetComponent<platform::NetworkView>();
    game->Call(sessionView->view, "InstantiateRpc", platform::RoomClient::Target::OthersBuffered,
               {platform::ActorRef{me}, myView, std::string("Dodge_Challenger"), platform::RoomVector{-6, 0.5f, 0},
                platform::RoomRotation{}, false, std::string()});

    const std::size_t before = mineSeen.streams.size();
    Pump(100);   // 2 s
    ASSERT_EQ(heard.Count("InstantiateRpc"), 1);
    const std::size_t got = mineSeen.streams.size() - before;
    EXPECT_GE(got, 18u);
    EXPECT_LE(got, 22u);
    ASSERT_FALSE(mineSeen.streams.empty());
    EXPECT_EQ(mineSeen.streams.back().size(), 11u);
}

} // namespace

namespace {

// How far the game's copy may trail the peer's car at 4 m/s: the copy rolls on its own
// wheels with the owner's (idle) inputs and is pulled by the correction, half a second.
constexpr float kFollowBound = 2.0f;

TEST_F(CarPair, ThePeersCarAppearsAndFollowsItsStream) {
    platform::RoomClient& peer = Peer();
    BuildSession();
    const std::int32_t other = peer.LocalPlayer().actor;
    Pump(5);
    PeerView sessionView(peer, GameSession::kSessionViewId, 0, {});

    // The peer's car: announced as the online set-up does, then streamed along x at 4 m/s.
    const std::int32_t theirView = other * 1000 + 1;
    PeerView theirs(peer, theirView, other, {});
    float t = 0;
    int counter = 0;
    theirs.write = [&] {
        CarMessage m;
        m.position = {6 + 4 * t, 0.5f, 10};
        m.velocity = {4, 0, 0};
        m.clock = t;
        m.counter = ++counter;
        return m.Items();
    };
    peer.Call(sessionView.view, "InstantiateRpc", platform::RoomClient::Target::OthersBuffered,
              {platform::ActorRef{other}, theirView, std::string("Dodge_Challenger"), platform::RoomVector{6, 0.5f, 10},
               platform::RoomRotation{}, false, std::string()});
    for (int i = 0; i < 150; ++i) {   // 3 s
        Pump();
        t += 0.02f;
    }
    NetworkRigidbody* copy = session->FindCar(theirView);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->GetComponent<platform::NetworkView>()->view.ownerActor, other);
    EXPECT_TRUE(copy->m_HasState);
    const engine::Vector3 at = copy->gameObject()->transform()->position();
    const engine::Vector3 truth(6 + 4 * t, at.y, 10);
    EXPECT_LE((at - truth).magnitude(), kFollowBound) << at.x << " " << at.z << " vs " << truth.x;
}

} // namespace

namespace {

// A portal moves the own car by its transform; the car's stream carries the new place to the
// other players, and the car arrives at rest.
TEST_F(CarPair, TheOwnCarSentThroughAPortalArrivesThereOnThePeer) {
    platform::RoomClient& peer = Peer();
    BuildSession();
    const std::int32_t me = game->LocalPlayer().actor;
    Pump(5);
    engine::GameObject* point = engine::GameObject::Create("PortalPoint");
    point->transform()->SetPosition({30, 0.5f, -40});
    auto* portals = engine::GameObject::Create("Portals")->AddComponent<PortalManager>();
    portals->spawnPoints.push_back(point->transform());

    const std::int32_t myView = game->AllocateViewId();
    auto action = session->CreateCar(me, myView, true, "Dodge_Challenger", {-6, 0.5f, 0},
                                     engine::Quaternion::identity(), false, "");
    ASSERT_TRUE(action && action->rigid);
    PeerView mineSeen(peer, myView, me, {});
    Pump(10);
    portals->TeleportCar(action->rigid->GetComponent<CarControl>());
    const std::size_t before = mineSeen.streams.size();
    Pump(10);
    ASSERT_GT(mineSeen.streams.size(), before);
    const auto* p = mineSeen.streams.back()[0].Get<platform::RoomVector>();
    ASSERT_TRUE(p);
    EXPECT_LT(engine::Vector3::Distance(engine::Vector3(p->x, 0.5f, p->z), engine::Vector3(30, 0.5f, -40)), 0.5f);
    // The wheels take the jump for no motion: the car is not flung back.
    EXPECT_LT(action->rigid->rigidbody()->velocity().magnitude(), 2.0f);
}

} // namespace
