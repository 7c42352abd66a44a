// The web room list of the stand-in, read by the game's own polling, over a room made on the
// stand-in's room service on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/ThreadTasks.h"
#include "devserver/HttpPost.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "platform/RoomLink.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/DevServerOptions.h"

namespace {
const char* kList = "/ZantharDriftPhoton/photon/get_game_list.jsp";
}

class WebRoomsOnStandIn : public EngineFixture {
protected:
    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
    NetworkLobby* lobby = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        devserver::DevServerOptions options;
        options.dataDir = (std::filesystem::path(dir.path()) / "state").string();
        options.settingsOut = (std::filesystem::path(dir.path()) / "servers.json").string();
        // Giving a room port is what brings the room service up; the second test leaves it out.
        // With 0 the port is not known beforehand, so the test asks stand->roomPort() for it.
        options.roomPort = 0;
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        std::string settings;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(options.settingsOut, settings));
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings));
        // The lobby keeps static state, so it is cleared before the component is created.
        NetworkLobby::ResetForTests();
        NetworkLobby::ResetRoomListsForTests();
        NetworkLobby::startDuties = false;
        // The page must later show this value as 1.0.
        NetworkLobby::version = 1.0;
        auto* go = engine::GameObject::Create("NetworkLobby");
        lobby = go->AddComponent<NetworkLobby>();
        lobby->DisableLanRooms = true;
    }
    void TearDown() override {
        // The game's side lets go of its rooms and connections before the server stops, and the
        // settings are reloaded last so that later tests do not keep the stopped server's
        // addresses.
        NetworkLobby::ResetRoomListsForTests();
        NetworkLobby::ResetForTests();
        GameRoomService::Reset();
        EngineFixture::TearDown();
        stand->Stop();
        ConfigFile::ReloadServerSettings();
    }
    // The worker thread parses at its own pace: frames go on for up to 10 s of real time.
    bool Until(const std::function<bool()>& done, int frames = 1 << 30) {
        // The limit is real time, because sockets and the worker thread do not follow the game
        // clock. The default frame count is far too high to matter.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < frames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done()) return true;
            std::this_thread::yield();
            // Each pass waits for outstanding web requests and room replies first, then runs one
            // frame of 1/60 s in which the game can take up the results.
            if (engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(10.0);
            if (ThreadTasks::instance) ThreadTasks::instance->pendingCount();
            auto& client = NetworkLobby::Client();
            if (client.AwaitsReply()) client.WaitForPong(1.0);
            RunFrames(1, 1.0 / 60.0);
        }
        // Asked once more, as the last frame may have brought the result just when the time ran
        // out.
        return done();
    }
    std::optional<HttpReply> List(const std::string& form) { return HttpPost(stand->port(), kList, form); }
};

TEST_F(WebRoomsOnStandIn, AProtectedRoomIsListedWithItsPasswordMasked) {
    auto& client = NetworkLobby::Client();
    // The room is listed under this version, so it has to match the photonVersion sent to the page
    // below.
    client.appVersion = NetworkLobby::photonVersion();
    client.SetNickname("Maker");
    ASSERT_TRUE(client.ConnectToRegion("us"));
    ASSERT_TRUE(Until([&] { return client.State() == platform::ClientState::ConnectedToMasterServer; }));
    lobby->track_name_to_load = "TrackOne";
    // The password has to be set before the room is made, since it goes into the room's
    // properties.
    NetworkLobby::password = "secret";
    lobby->CreateRoomWithProperties();
    ASSERT_TRUE(Until([&] { return client.InRoom(); }));
    // The maker's own client keeps the real password; only what others read is masked.
    EXPECT_EQ(PropertyOr<std::string>(client.RoomProperties(), "room_password", ""), "secret");

    auto reply = List(FormEncode({{"photonVersion", NetworkLobby::photonVersion()}, {"bundle", "b"}}));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200) << reply->body;
    const auto list = nlohmann::json::parse(reply->body);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 1u);
    const auto& record = list[0];
    EXPECT_EQ(record["ActorNr"], 1);
    EXPECT_EQ(record["GameId"], client.RoomName());
    EXPECT_EQ(record["Region"], "us");
    EXPECT_EQ(record["Nickname"], "Maker");
    EXPECT_EQ(record["CreateOptions"]["MaxPlayers"], client.RoomCapacity());
    const auto& props = record["CreateOptions"]["CustomProperties"];
    EXPECT_TRUE(props["version"].is_number_float());
    // The raw text is checked too, because the parsed number does not tell how it was written.
    EXPECT_NE(reply->body.find("\"version\":1.0"), std::string::npos);
    EXPECT_EQ(props["room_password"], "*");
    // Searching the whole body also rules out the password turning up in some other field.
    EXPECT_EQ(reply->body.find("secret"), std::string::npos);

    // Another application version lists nothing; no version is a bad request.
    reply = List(FormEncode({{"photonVersion", "99.0"}}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "[]");
    reply = List(FormEncode({{"bundle", "b"}}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    EXPECT_EQ(reply->body, "missing field photonVersion");

    // A second client in the lobby sees the mask too.
    platform::RoomClient peer(platform::TcpRoomConnector("127.0.0.1", stand->roomPort()));
    // The peer uses the same application id and version as the maker. Its region differs, "eu"
    // against "us", and the room is visible all the same.
    peer.appId = client.appId;
    peer.appVersion = client.appVersion;
    ASSERT_TRUE(peer.ConnectToRegion("eu"));
    // Until drives only the lobby's own client, so the condition itself has to service the peer
    // and send it into the lobby once it is connected.
    ASSERT_TRUE(Until([&] {
        peer.Service();
        if (peer.State() == platform::ClientState::ConnectedToMasterServer) peer.JoinLobby();
        return !peer.RoomList().empty();
    }));
    EXPECT_EQ(PropertyOr<std::string>(peer.RoomList()[0].customProperties, "room_password", ""), "*");

    // The game's own polling lists it.
    std::vector<std::shared_ptr<WebRoomInfo>> rooms;
    // The fixture pointer is the key under which the polling runs. The callback writes to the
    // local list, so the polling must be stopped with the same key before the test returns.
    NetworkLobby::DoFetchingWebRooms(this, [&] { NetworkLobby::getSortedRoomsList(rooms, ""); });
    ASSERT_TRUE(Until([&] { return !rooms.empty(); }));
    EXPECT_EQ(rooms[0]->GameId, client.RoomName());
    EXPECT_EQ(rooms[0]->GetPassword(), "*");
    // The mask alone marks the room as protected; the real password is not needed for that.
    EXPECT_TRUE(NetworkLobby::IsRoomPasswordProtected(nullptr, rooms[0].get()));
    NetworkLobby::StopFetchingWebRooms(this);
}

TEST_F(WebRoomsOnStandIn, WithoutARoomServiceThePageAnswersAnEmptyList) {
    stand->Stop();
    devserver::DevServerOptions options;
    options.dataDir = (std::filesystem::path(dir.path()) / "plain").string();
    stand = std::make_unique<devserver::DevServer>(options);
    std::string error;
    ASSERT_TRUE(stand->Start(error)) << error;
    auto reply = List(FormEncode({{"photonVersion", NetworkLobby::photonVersion()}}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // A missing room service is not an error for the page: the answer is status 200 with an empty
    // array.
    EXPECT_EQ(reply->body, "[]");
}
