/*
 * Sets up and takes down the surroundings of the quick-match tests: a plain menu scene, a
 * two-track list, an in-process hub, the online controller and scripted peers. The game's client
 * and the peers get their connector from the same hub, and the hub and the peers read the
 * fixture's clock. Step drives it by running one game frame and then servicing each peer, so a
 * request and its answer need a few steps to cross. Much of the configuration is static, which is
 * why SetUp writes it before the controller exists and TearDown puts values back for the next
 * test.
 */
#include "QuickPlayFixture.h"

#include "core/ConfigFile.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "menus/TrackListData.h"
#include "multiplayer/GameRoomService.h"
#include "content/DialogTemplates.h"
#include "ui/GuiManager.h"

void QuickPlayFixture::SetUp() {
    SceneFlowFixture::SetUp();
    NetworkLobby::ResetForTests();
    NetworkLobby::startDuties = false;
    NetworkLobby::UseWebRooms = false;
    // The entries are pressed in a garage, where leaving a room loads nothing.
    engine::SceneRegistry::Add("MainmenuTest", [] { content::BuildSceneGuiManager(); });
    LoadNow("MainmenuTest");
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ConfigFile::iOSUnderReview = true;
    NetworkLobby::version = 1.0;
    NetworkLobby::FindMatchRangRetryCount = 4;
    NetworkLobby::guiState.clear();
    NetworkLobby::mode = 0;
    NetworkLobby::UseRankToJoin = false;
    NetworkLobby::FindingBestRegion = false;
    auto tracks = std::make_shared<TrackListData>();
    // Emptied first so that the two tracks below are the whole choice when a made room picks its
    // track.
    tracks->tracks.clear();
    tracks->tracks.push_back({"TrackOne", "Track one", "", 6, "", ""});
    tracks->tracks.push_back({"FreeOne", "Free one", "", 6, "", "Free"});
    TrackListData::instance = tracks;
    for (const char* scene : {"TrackOne", "FreeOne", "SoccerDrift", "SoccerDrift_Night"})
        engine::SceneRegistry::Add(scene, [] { content::BuildSceneGuiManager(); });

    // Heard rooms stay fresh unless a test lets time pass beyond their timeout.
    engine::WallClock::SetTimeSource([] { return engine::DateTime::EpochTicks; });
    hub = std::make_unique<platform::RoomHub>(platform::RoomHostOptions{}, [c = clock] { return c->Now(); });
    client = &GameRoomService::Client();
    client->SetConnector(hub->Connector());
    auto* go = engine::GameObject::Create("NetworkLobby");
    lobby = go->AddComponent<NetworkLobby>();
    lobby->DisableLanRooms = true;
    // The controller has to outlive the track loads, because tests go on using the lobby pointer
    // after them.
    engine::DontDestroyOnLoad(go);
    Step();
}

void QuickPlayFixture::TearDown() {
    NetworkLobby::ResetForTests();
    NetworkLobby::version = -1;
    NetworkLobby::guiState.clear();
    NetworkLobby::FindMatchRangRetryCount = 4;
    NetworkLobby::mode = 0;
    NetworkLobby::FindingBestRegion = false;
    ConfigFile::iOSUnderReview = false;
    TrackListData::instance = nullptr;
    engine::WallClock::ResetTimeSource();
    SceneFlowFixture::TearDown();
    // The game's client and the peers are let go before the hub that gave them their connectors.
    GameRoomService::Reset();
    peers.clear();
    hub.reset();
}

PropertyTable QuickPlayFixture::PlayingRoom(const std::string& roomType) {
    return {{std::string("sessionIsBlocked"), false}, {std::string("gameIsPlaying"), true},
            {std::string("version"), 1.0},            {std::string("RoomType"), roomType},
            {std::string("Full"), false},             {std::string("pingClass"), std::int32_t{0}},
            {std::string("room_password"), std::string()}};
}

platform::RoomClient& QuickPlayFixture::Peer(const std::string& nick) {
    auto peer = std::make_unique<platform::RoomClient>(hub->Connector(), [c = clock] { return c->Now(); });
    peer->appId = ConfigFile::PhotonAppId;
    peer->appVersion = "23.0";
    peer->SetNickname(nick);
    peer->ConnectToRegion("eu");
    // The peer lives on the heap, so the returned reference stays good while the vector grows,
    // until the vector is cleared.
    peers.push_back(std::move(peer));
    Step(3);
    return *peers.back();
}

platform::RoomClient& QuickPlayFixture::HostRoom(const std::string& name, std::int32_t capacity, PropertyTable props) {
    platform::RoomClient& peer = Peer("host-" + name);
    platform::RoomOptions options;
    options.maxPlayers = capacity;
    // The keys are copied out before the table is moved into the options on the next line; the
    // other way round there might be none left to list.
    for (const auto& e : props) options.customRoomPropertiesForLobby.push_back(std::get<std::string>(e.key));
    options.customRoomProperties = std::move(props);
    peer.CreateRoom(name, options);
    Step(3);
    EXPECT_TRUE(peer.InRoom()) << name;
    return peer;
}

void QuickPlayFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        RunFrames(1);
        for (auto& p : peers) p->Service();
    }
}

bool QuickPlayFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    // Seconds become frames at 60 each, so 0.5 allows 30 steps. The condition is tested before
    // each step and once more after the last.
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

bool QuickPlayFixture::BannerIs(const std::string& key) const {
    // The key is looked for inside the label object's name, not in its displayed text; with no
    // label yet the answer is false.
    return GuiManager::lastLabel && GuiManager::lastLabel->name().find(key) != std::string::npos;
}

NetworkLobby::Room QuickPlayFixture::Lan(const std::string& name, const std::string& roomType) {
    NetworkLobby::Room room;
    room.Name = name;
    // These defaults pass the quick match's local filter, with one of four seats taken and an
    // equal version, so a test spoils a single field to have a room skipped.
    room.GameIsPlaying = true;
    room.PlayersCount = 1;
    room.MaxPlayers = 4;
    room.Version = 1.0;
    room.RoomType = roomType;
    room.LastUpdate = engine::WallClock::UtcNow();
    return room;
}
