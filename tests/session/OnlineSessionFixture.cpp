/*
 * Runs the game and its scripted peers as clients of one in-process hub, so that a test can play
 * the other machines of a room. A test makes the clients with AddPeer and Game, brings them
 * together with Meet and then calls BuildSession. Messages move as Step runs, which advances the
 * engine a frame and then services the game and the peers. Peers write the session calls they hear
 * into a list that Heard counts. SetUp and TearDown reset process-wide settings around each test.
 */
#include "OnlineSessionFixture.h"

#include <algorithm>

#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "menus/Settings.h"
#include "replay/GameManager.h"
#include "startup/QualityManager.h"
#include "support/RoomTestKit.h"

void OnlineSessionFixture::SetUp() {
    EngineFixture::SetUp();
    GameManager::IsFullReplay = false;
    GameManager::isWatcher = false;
    Settings::DirectorTimeScale = 1.0f;
    QualityManager::SetMeasuredForTests(150);
    Debug::Enable = true;
    engine::Time::SetFixedDeltaTime(0.02f);
    MakeHub(0);
}

// Old clients go before their hub is replaced, since they were connected through it. A test that
// calls this must make its clients again.
void OnlineSessionFixture::MakeHub(std::uint32_t clockStartMs) {
    peers.clear();
    game.reset();
    platform::RoomHostOptions options;
    options.clockStartMs = clockStartMs;
    hub = std::make_unique<platform::RoomHub>(options);
}

void OnlineSessionFixture::TearDown() {
    // The order matters: the session goes while the clients still exist, the global game pointer
    // is cleared before its client is freed, and the hub outlives all its clients.
    if (auto* main = engine::GameObject::Find("MAIN")) engine::DestroyImmediate(main);
    platform::RoomClient::SetGame(nullptr);
    peers.clear();
    game.reset();
    hub.reset();
    QualityManager::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
    Debug::Enable = false;
    EngineFixture::TearDown();
}

OnlineSessionFixture::Peer& OnlineSessionFixture::AddPeer(const std::string& nick, const std::string& id) {
    auto p = std::make_unique<Peer>();
    p->client = std::make_unique<platform::RoomClient>(hub->Connector());
    p->client->appId = "app";
    p->client->appVersion = "23.0";
    p->client->SetNickname(nick);
    p->client->LocalPlayer().customProperties.Set(std::string("ID"), id);
    p->client->ConnectToRegion("eu");
    p->session.viewId = GameSession::kSessionViewId;
    p->lobby.viewId = 1;
    // The handlers keep this raw pointer. It stays valid as the list of peers grows, because the
    // Peer itself sits on the heap and only its owning pointer moves.
    Peer* raw = p.get();
    // Only these calls are recorded; Heard returns 0 for any other name, even if the call arrived.
    for (const char* name : {"updateTimer", "ShowGameOver", "AddExtraTime", "IAmMasterHere", "ResetMultiLevel",
                             "UpdateRestartCounter", "callUpdateTeamRank", "SetPlayerScore", "InstantiateRpc",
                             "InstantiateBallRpc"})
        p->session.On(name, {}, [raw, name](const platform::CallInfo&, const platform::RoomArray&) {
            raw->heard.push_back(name);
        });
    p->client->RegisterView(&p->session);
    p->client->RegisterView(&p->lobby);
    peers.push_back(std::move(p));
    Step(3);
    return *peers.back();
}

platform::RoomClient& OnlineSessionFixture::Game(const std::string& nick, const std::string& id) {
    game = std::make_unique<platform::RoomClient>(hub->Connector());
    game->appId = "app";
    game->appVersion = "23.0";
    game->SetNickname(nick);
    game->LocalPlayer().customProperties.Set(std::string("ID"), id);
    game->ConnectToRegion("eu");
    platform::RoomClient::SetGame(game.get());
    Step(3);
    return *game;
}

// The list must not be empty, as its first client creates the room. The steps in between let the
// room exist before anyone joins it.
void OnlineSessionFixture::Meet(const std::vector<platform::RoomClient*>& who, std::int32_t capacity) {
    who[0]->CreateRoom("r", GameRoomOptions(capacity, {}));
    Step(3);
    for (std::size_t i = 1; i < who.size(); ++i) {
        who[i]->JoinRoom("r");
        Step(3);
    }
}

void OnlineSessionFixture::BuildSession(float left) {
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::BuildTestArena();
    content::BuildSessionObjects();
    // The instance is read after the session objects are built and stays null in the fixture until
    // then.
    session = GameSession::Instance.get();
    session->gameType = GameSession::GameType::Multiplayer;
    session->mode = GameSession::Mode::Multiplayer;
    timeLabel = engine::GameObject::Create("timeLeft")->AddComponent<engine::UILabel>();
    session->timeLeftLabel = timeLabel;
    session->timeLeft = left;
    Step(2);
}

void OnlineSessionFixture::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        RunFrames(1, dt);
        if (game) game->Service();
        for (auto& p : peers) p->client->Service();
    }
}

void OnlineSessionFixture::StepSeconds(double seconds, double dt) {
    // Adding 0.5 rounds to the nearest frame: 1.8 / 0.05 may come out just below 36, and a bare
    // cast would then lose a frame.
    const int frames = static_cast<int>(seconds / dt + 0.5);
    Step(frames, dt);
}

void OnlineSessionFixture::Send(Peer& from, const std::string& method, platform::RoomArray args,
                                platform::RoomClient::Target target) {
    from->Call(from.session, method, target, std::move(args));
}

int OnlineSessionFixture::Heard(const Peer& p, const std::string& method) const {
    return static_cast<int>(std::count(p.heard.begin(), p.heard.end(), method));
}
