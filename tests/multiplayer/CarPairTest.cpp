// The game and a scripted peer in one room: the peer hears the game's car announced and its
// eleven items at the serialisation rate.
#include <gtest/gtest.h>

#include "CarRoomFixture.h"
#include "NetworkCarFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"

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
