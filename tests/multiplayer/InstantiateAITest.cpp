// A race's computer cars: made locally offline, dealt in turns by the master online; and the
// connection-check label.
#include <gtest/gtest.h>

#include <algorithm>

#include "CarRoomFixture.h"
#include "NetworkCarFixture.h"
#include "content/NetworkCarContent.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/ConnectingTesting.h"
#include "multiplayer/InstantiateAI.h"
#include "multiplayer/NetworkInstantiate.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "multiplayer/ServerCountStart.h"
#include "platform/NetworkView.h"
#include "ui/UILabelDynamic.h"

namespace {

// Sorted by x, because the search promises no order. The tests can then match cars with start
// places by index.
std::vector<NetworkRigidbody*> ComputerCars() {
    std::vector<NetworkRigidbody*> out;
    for (auto* car : engine::FindObjectsOfType<NetworkRigidbody>())
        if (car->IsAI()) out.push_back(car);
    std::sort(out.begin(), out.end(), [](NetworkRigidbody* a, NetworkRigidbody* b) {
        return a->gameObject()->transform()->position().x < b->gameObject()->transform()->position().x;
    });
    return out;
}

// Where a car stands on the floor: its suspension moves it up and down.
engine::Vector3 Ground(engine::Transform* t) {
    const engine::Vector3 p = t->position();
    return {p.x, 0, p.z};
}

// Only the names of level 0 are replaced, so callers need the "Easy" difficulty for their list to
// be used. The names are set before the next frame runs.
InstantiateAI* Race(std::vector<std::string> easy) {
    engine::GameObject* root = content::BuildOnlineRaceObjects();
    auto* race = root->GetComponent<InstantiateAI>();
    race->Levels[0].carNames = std::move(easy);
    return race;
}

using RaceCarsOffline = NetworkCarFixture;

// Each name keeps the start place of its own index. "Nope" has no template, so place 1 stays empty
// and the second car stands at child 2 instead of moving up.
TEST_F(RaceCarsOffline, CarsArePlacedLocallyAndAMissingTemplateIsSkipped) {
    session->gameType = GameSession::GameType::Single;
    PlayerPrefsWrapper::SetString("gameDifficulty", "Easy");
    InstantiateAI* race = Race({"TestCar", "Nope", "TestCar"});
    Step();
    EXPECT_TRUE(log.Has("car model is not found Nope"));
    const auto cars = ComputerCars();
    ASSERT_EQ(cars.size(), 2u);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_TRUE(cars[i]->IsMine());
        EXPECT_EQ(cars[i]->gameObject()->GetComponent<platform::NetworkView>()->view.viewId, 0);   // never announced
    }
    EXPECT_EQ(Ground(cars[1]->gameObject()->transform()), Ground(race->transform()->GetChild(2)));
}

// The stored text is matched exactly, including case: "hard" and an empty text both fall back to
// level 0.
TEST_F(RaceCarsOffline, TheLevelComesFromTheStoredDifficulty) {
    struct Case {
        const char* stored;
        int index;
    };
    const Case cases[] = {{"Medium", 1}, {"Hard", 2}, {"Easy", 0}, {"", 0}, {"hard", 0}};
    for (const Case& c : cases) {
        PlayerPrefsWrapper::SetString("gameDifficulty", c.stored);
        EXPECT_EQ(InstantiateAI::DifficultyIndex(), c.index) << c.stored;
    }
}

// Runs the online controller with its start duties switched off. The switch is static, so TearDown
// has to turn it on again for the tests that follow.
class RaceCarsOnline : public CarRoomFixture {
public:
    void SetUp() override {
        CarRoomFixture::SetUp();
        PlayerPrefsWrapper::SetString("gameDifficulty", "Easy");
        NetworkLobby::startDuties = false;
        engine::GameObject* lobbyObject = engine::GameObject::Create("NetworkLobby");
        lobby = lobbyObject->AddComponent<NetworkLobby>();
        lobby->View();
    }
    void TearDown() override {
        CarRoomFixture::TearDown();
        NetworkLobby::startDuties = true;
    }
    NetworkLobby* lobby = nullptr;
};

// With nobody to share with, all three cars are created and owned by the game's own client.
TEST_F(RaceCarsOnline, AMasterAloneGetsEveryCar) {
    BuildSession();
    Race({"TestCar", "TestCar", "TestCar"});
    Pump(3);
    const auto cars = ComputerCars();
    ASSERT_EQ(cars.size(), 3u);
    for (auto* car : cars) {
        EXPECT_EQ(car->gameObject()->GetComponent<platform::NetworkView>()->view.ownerActor, game->LocalPlayer().actor);
        EXPECT_TRUE(car->IsMine());
    }
}

// Four cars are shared by two players. The master creates cars 1, 2 and 4; car 3 is dealt to the
// peer. The peer is scripted and builds no car from the call, so the game's scene holds three
// computer cars, not four.
TEST_F(RaceCarsOnline, WithAnotherPlayerTheThirdCarIsTheirsAndTheRestAreStreamed) {
    platform::RoomClient& peer = Peer();
    const std::int32_t master = game->LocalPlayer().actor;
    const std::int32_t other = peer.LocalPlayer().actor;
    // The listening views are set up before the session and the race exist, so that they hear the
    // calls from the first one on.
    PeerView deal(peer, InstantiateAI::kViewId, 0, {InstantiateAI::kCall});
    PeerView lobbyCalls(peer, NetworkLobby::kViewId, 0, {"addPlayer"});
    BuildSession();
    InstantiateAI* race = Race({"TestCar", "TestCar", "TestCar", "TestCar"});
    Pump(3);

    const auto cars = ComputerCars();
    ASSERT_EQ(cars.size(), 3u);   // cars 1, 2 and 4
    // Zero-based start places of cars 1, 2 and 4. The gap at 2 is the place sent to the peer.
    const int starts[] = {0, 1, 3};
    for (std::size_t i = 0; i < cars.size(); ++i) {
        NetworkRigidbody* car = cars[i];
        auto* view = car->gameObject()->GetComponent<platform::NetworkView>();
        EXPECT_EQ(view->view.ownerActor, master);
        EXPECT_EQ(view->view.group, 10);
        EXPECT_TRUE(car->IsAI());
        EXPECT_TRUE(car->IsMultiplayer());
        EXPECT_TRUE(car->IsMine());
        const std::string name = car->gameObject()->name();
        // Eight characters of "TestCar " and a single digit make nine.
        ASSERT_EQ(name.size(), 9u) << name;
        EXPECT_EQ(name.substr(0, 8), "TestCar ");
        EXPECT_TRUE(name[8] >= '0' && name[8] <= '9');
        EXPECT_EQ(Ground(car->gameObject()->transform()), Ground(race->transform()->GetChild(starts[i])));
    }
    // The dealt turns: entry 0 (the master itself) for car 2, entry 1 for car 3.
    ASSERT_EQ(deal.Count(InstantiateAI::kCall), 2);
    EXPECT_EQ(deal.calls[0].args[0].Get<platform::ActorRef>()->actor, master);
    EXPECT_EQ(deal.calls[1].args[0].Get<platform::ActorRef>()->actor, other);
    const engine::Vector3 third = race->transform()->GetChild(2)->position();
    // The third argument of a deal is the position of the start place, so the receiver can place
    // the car without working it out.
    EXPECT_EQ(*deal.calls[1].args[2].Get<platform::RoomVector>(), (platform::RoomVector{third.x, third.y, third.z}));
    // There are as many announcements as cars created by the master; the car dealt to the peer
    // adds none here.
    ASSERT_EQ(lobbyCalls.Count("addPlayer"), 3);
    EXPECT_EQ(*lobbyCalls.calls[0].args[2].Get<bool>(), true);

    // The peer sees each of the master's cars and follows their streams.
    std::vector<std::unique_ptr<PeerView>> copies;
    for (auto* car : cars) {
        const auto id = car->gameObject()->GetComponent<platform::NetworkView>()->view.viewId;
        copies.push_back(std::make_unique<PeerView>(peer, id, master, std::vector<std::string>{}));
    }
    // Twenty frames are 0.4 s, enough for each copy to receive at least one state message.
    Pump(20);
    for (const auto& copy : copies) {
        ASSERT_FALSE(copy->streams.empty());
        EXPECT_EQ(copy->streams.back().size(), 11u);
    }
}

// The two halves cover the two ways a car could wrongly appear on a client that is not the master:
// by starting the race itself, or by obeying a call from another ordinary player.
TEST_F(RaceCarsOnline, ALaterJoinerCreatesNothingAndOnlyTheMasterDeals) {
    // The peer is the master of its own room; the game joins it later (the online
    // controller would take the game back to the garage on leaving).
    engine::DestroyImmediate(lobby->gameObject());
    platform::RoomClient& host = Peer(false);
    host.CreateRoom("later", {});
    Pump(3);
    PeerView deal(host, InstantiateAI::kViewId, 0, {});
    // Buffered calls stay with the room, so the game receives this one on joining. It names the
    // host, which means the game must not create a car for it.
    host.Call(deal.view, InstantiateAI::kCall, platform::RoomClient::Target::AllBuffered,
              {platform::ActorRef{host.LocalPlayer().actor}, std::string("TestCar"), platform::RoomVector{},
               platform::RoomRotation{}});
    game->LeaveRoom();
    Pump(3);
    game->SetQueuePaused(true);   // as during a level load
    game->JoinRoom("later");
    Pump(3);
    BuildSession();
    Race({"TestCar", "TestCar", "TestCar"});
    // Released only after the race objects are built; until then the buffered call would find no
    // receiver in the scene.
    game->SetQueuePaused(false);
    Pump(3);
    EXPECT_TRUE(ComputerCars().empty());

    // A call from a player who is not the master is refused.
    platform::RoomClient& third = Peer(false);
    third.JoinRoom("later");
    Pump(3);
    PeerView forged(third, InstantiateAI::kViewId, 0, {});
    // Cleared so that the refusal looked for below can only come from the forged call. That call
    // names the game's own actor, so without the master rule it would be the game's turn to create
    // a car.
    log.Clear();
    third.Call(forged.view, InstantiateAI::kCall, platform::RoomClient::Target::Others,
               {platform::ActorRef{game->LocalPlayer().actor}, std::string("TestCar"), platform::RoomVector{},
                platform::RoomRotation{}});
    Pump(3);
    EXPECT_TRUE(log.Contains("room call createAIOnClient on view 3 from actor " + std::to_string(third.LocalPlayer().actor) +
                             " refused: rule master"));
    EXPECT_TRUE(ComputerCars().empty());
}

// Both labels stay hidden until the first Count(), which shows them and sets number and colour
// together. The cases 5 and 6 sit on either side of the colour change.
TEST_F(RaceCarsOnline, TheCountdownIsRedBelowSixAndGreenFromSix) {
    content::BuildOnlineRaceObjects();
    Pump();
    ServerCountStart* count = ServerCountStart::instance.get();
    ASSERT_NE(count, nullptr);
    EXPECT_FALSE(count->titleLabel->enabled());   // hidden when it starts
    EXPECT_FALSE(count->label->enabled());
    struct Case {
        int count;
        engine::Color color;
    };
    const Case cases[] = {{5, engine::Color(1, 0, 0, 1)}, {6, engine::Color(0, 1, 0, 1)}, {15, engine::Color(0, 1, 0, 1)}};
    for (const Case& c : cases) {
        count->Count(c.count);
        EXPECT_EQ(count->Counter, c.count);
        EXPECT_TRUE(count->titleLabel->enabled());
        EXPECT_EQ(count->label->TextKey(), std::to_string(c.count));
        EXPECT_EQ(count->label->color(), c.color);
    }
    count->Hide();
    EXPECT_FALSE(count->label->enabled());
}

// The object starts inactive, so it is searched for with inactive objects included. Activating it
// resets the controller's state and sets the message at once, before a frame has run.
TEST_F(RaceCarsOnline, TheConnectionCheckResetsTheControllerAndHidesAfterASecond) {
    content::BuildOnlineRaceObjects();
    auto* found = engine::FindObjectOfType<ConnectingTesting>(true);
    ASSERT_NE(found, nullptr);
    engine::GameObject* check = found->gameObject();
    EXPECT_FALSE(check->activeSelf());
    check->SetActive(true);
    EXPECT_EQ(lobby->state, "InitState");
    EXPECT_EQ(check->GetComponent<ConnectingTesting>()->message->text(), "checking connection");
    // The two runs bracket one second: still visible after 0.96 s, gone by 1.06 s.
    RunSeconds(0.96, 0.02);
    EXPECT_TRUE(check->activeSelf());
    RunSeconds(0.1, 0.02);
    EXPECT_FALSE(check->activeSelf());
}

} // namespace
