/*
 * Puts a game client and scripted peers into one in-process room and drives them together with the
 * engine. SetUp connects the game and creates the room, Peer adds further clients, and
 * BuildSession makes the arena and the session that AddPlayer and MakeCar work on, so it has to
 * run before those two. Pump is the only source of progress: network events and engine frames
 * advance nowhere else.
 */
#include "CarRoomFixture.h"

#include "content/NetworkCarContent.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "startup/QualityManager.h"

PeerView::PeerView(platform::RoomClient& client, std::int32_t id, std::int32_t owner, std::vector<std::string> methods) {
    view.viewId = id;
    view.ownerActor = owner;
    view.group = GameSession::kSessionGroup;
    // The handlers capture this, and the view is registered by address below, so a PeerView must
    // not be moved once built.
    for (const auto& m : methods)
        view.On(m, {}, [this](const platform::CallInfo& info, const platform::RoomArray& args) {
            calls.push_back({info.sender, info.method, args});
        });
    // One callback serves both directions. As owner the view sends the items write returns, or
    // none if write is not set; as receiver it stores each arriving set, so streams counts the
    // updates.
    view.Observe([this](platform::RoomStream& s) {
        if (s.IsWriting()) {
            if (write)
                for (auto& item : write()) s.SendNext(std::move(item));
        } else {
            streams.push_back(s.Items());
        }
    });
    client.RegisterView(&view);
}

int PeerView::Count(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls) n += c.method == method ? 1 : 0;
    return n;
}

void CarRoomFixture::SetUp() {
    EngineFixture::SetUp();
    GameManager::IsFullReplay = false;
    QualityManager::SetMeasuredForTests(150);
    Debug::Enable = true;
    engine::Time::SetFixedDeltaTime(0.02f);
    NetworkRigidbody::id = 0;
    hub = std::make_unique<platform::RoomHub>();
    game = std::make_unique<platform::RoomClient>(hub->Connector());
    platform::RoomClient::SetGame(game.get());
    game->ConnectToRegion("eu");
    // Connecting takes effect only as the client is serviced, so frames are run before the room is
    // created.
    Pump(2);
    game->CreateRoom("race", {});
    Pump(2);
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::RegisterNetworkCarContent();
}

void CarRoomFixture::TearDown() {
    GameManager::IsFullReplay = false;
    QualityManager::ResetForTests();
    // The engine side goes down while the game client still exists. The global pointer is cleared
    // before the client is destroyed, and the clients go before the hub whose connectors they were
    // built with.
    EngineFixture::TearDown();
    platform::RoomClient::SetGame(nullptr);
    peers.clear();
    game.reset();
    hub.reset();
}

void CarRoomFixture::Pump(int frames) {
    for (int i = 0; i < frames; ++i) {
        // A frame is as long as the fixed step set in SetUp, so 100 frames make 2 seconds.
        RunFrames(1, 0.02);
        if (game) game->Service();
        for (auto& p : peers) p->Service();
    }
}

platform::RoomClient& CarRoomFixture::Peer(bool join) {
    // The peer joins the list before the waits below, because Pump services only listed clients.
    // The list holds pointers, so the returned reference survives later additions.
    peers.push_back(std::make_unique<platform::RoomClient>(hub->Connector()));
    platform::RoomClient& p = *peers.back();
    p.ConnectToRegion("eu");
    // Waits at most 100 frames. Running out is not reported here, so a test that depends on the
    // connection finds out later.
    for (int i = 0; i < 100 && !p.IsConnectedAndReady(); ++i) Pump();
    // As the game's entries do: the protocol version goes with the join.
    p.LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
    if (join) {
        p.JoinRoom("race");
        for (int i = 0; i < 100 && !p.InRoom(); ++i) Pump();
    }
    return p;
}

void CarRoomFixture::BuildSession() {
    content::BuildTestArena();
    content::BuildSessionObjects();
    session = GameSession::Instance.get();
    // Set before the first frames, so the session already runs them as multiplayer.
    session->gameType = GameSession::GameType::Multiplayer;
    Pump(2);
}

std::shared_ptr<GameSessionPlayer> CarRoomFixture::AddPlayer(int id, const std::string& name) {
    // An empty name becomes P and the id, for example P7.
    auto p = std::make_shared<GameSessionPlayer>(false, id, name.empty() ? "P" + std::to_string(id) : name);
    p->realOwner.actor = id;
    session->AddPlayers({p});
    return session->GetPlayer(id);
}

NetworkRigidbody* CarRoomFixture::MakeCar(int playerId, int carId, bool mine, engine::Vector3 at) {
    auto action = session->CreateCar(playerId, carId, mine, "Dodge_Challenger", at, engine::Quaternion::identity(),
                                     false, "paint");
    // Null when the session made no car, so callers check the result before use.
    return action ? action->rigid.get() : nullptr;
}
