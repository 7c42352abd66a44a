// The quick-match entries against the loopback room service, with rooms of peers there.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QuickPlayFixture.h"
#include "core/ConfigFile.h"
#include "engine/SceneManager.h"
#include "multiplayer/MultiplayerQuickPlay.h"
#include "multiplayer/MultiplayerSoccerPlay.h"
#include "platform/RoomServer.h"

namespace {

class QuickPlayRoomService : public QuickPlayFixture {
protected:
    std::unique_ptr<platform::RoomServer> server;

    void SetUp() override {
        QuickPlayFixture::SetUp();
        Serve({});
    }
    void TearDown() override {
        peers.clear();
        if (client) client->Disconnect();
        if (server) server->Stop();
        QuickPlayFixture::TearDown();
    }
    void Serve(platform::RoomHostOptions options) {
        if (server) server->Stop();
        server = std::make_unique<platform::RoomServer>(std::move(options));
        ASSERT_TRUE(server->Start(0));
        client->SetConnector(platform::TcpRoomConnector("127.0.0.1", server->port()));
    }
    // A peer of the loopback service in a new room of that capacity, its keys lobby-visible.
    platform::RoomClient& TcpHost(const std::string& name, std::int32_t capacity, PropertyTable props) {
        auto peer = std::make_unique<platform::RoomClient>(platform::TcpRoomConnector("127.0.0.1", server->port()),
                                                           [c = clock] { return c->Now(); });
        peer->appId = ConfigFile::PhotonAppId;
        peer->appVersion = "23.0";
        peer->ConnectToRegion("eu");
        platform::RoomClient& p = *peer;
        peers.push_back(std::move(peer));
        EXPECT_TRUE(Frames([&] { return p.IsConnectedAndReady(); }));
        platform::RoomOptions options;
        options.maxPlayers = capacity;
        for (const auto& e : props) options.customRoomPropertiesForLobby.push_back(std::get<std::string>(e.key));
        options.customRoomProperties = std::move(props);
        p.CreateRoom(name, options);
        EXPECT_TRUE(Frames([&] { return p.InRoom(); })) << name;
        return p;
    }
    // Frames until done. Before each the game's client waits for its ping's answer, so its
    // manual clock never runs ahead of the service; a wall-clock bound ends a wait that
    // would never end.
    bool Frames(const std::function<bool()>& done, double gameSeconds = 30.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; i < static_cast<int>(gameSeconds * 60.0) && std::chrono::steady_clock::now() < end; ++i) {
            if (done()) return true;
            client->WaitForPong(2.0);
            Step();
            std::this_thread::yield();
        }
        return done();
    }
};

// A creation the service refuses ends its own wait: nothing loads then, nor once a later
// press has joined a room whose master has not started.
TEST_F(QuickPlayRoomService, ARefusedCreationLoadsNothingAndPollsNoMore) {
    struct Case {
        const char* entry;
        std::int32_t capacity;
        const char* roomType;
    } cases[] = {{"quick match", 6, ""}, {"soccer quick match", 8, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        peers.clear();
        platform::RoomHostOptions oneRoom;
        oneRoom.maxRooms = 1;
        Serve(oneRoom);
        TcpHost(std::string("held-") + c.entry, 4, {});   // the one room there is, for no filter
        QuickPlaySearch* entry = nullptr;
        if (c.capacity == 6) entry = Entry<MultiplayerQuickPlay>();
        else entry = Entry<MultiplayerSoccerPlay>();
        engine::DontDestroyOnLoad(entry->gameObject());
        loadedScenes.clear();
        if (c.capacity == 6) static_cast<MultiplayerQuickPlay*>(entry)->OnClick();
        else static_cast<MultiplayerSoccerPlay*>(entry)->OnClick();
        ASSERT_TRUE(Frames([&] { return log.Contains("stopQuickPlay"); }));
        EXPECT_FALSE(client->InRoom());

        // The held room goes; a room waiting for its master's start is found by the next press.
        peers.clear();
        TcpHost(std::string("waiting-") + c.entry, c.capacity, PlayingRoom(c.roomType));
        entry->BeginSearch();
        ASSERT_TRUE(Frames([&] { return client->InRoom(); }));
        EXPECT_EQ(client->RoomName(), std::string("waiting-") + c.entry);
        Frames([] { return false; }, 3.0);
        EXPECT_TRUE(loadedScenes.empty()) << testing::PrintToString(loadedScenes);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainmenuTest");
        client->LeaveRoom();
        Frames([&] { return !client->InRoom(); }, 2.0);
        log.Clear();
        engine::DestroyImmediate(entry->gameObject());
    }
}

// The soccer quick match takes rooms of the kind it makes itself ("RoomType" the empty text)
// only, on the service as on the local network: never a free-roam room.
TEST_F(QuickPlayRoomService, TheSoccerQuickMatchNeverJoinsAFreeRoamRoom) {
    struct Case {
        const char* roomType;
        bool heardLocally;
        bool joined;
    } cases[] = {
        {"Free", false, false}, {"Soccer", false, false}, {"", false, true},
        {"Free", true, false},  {"Soccer", true, false},  {"", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.roomType) + (c.heardLocally ? " heard locally" : " on the service"));
        peers.clear();
        lobby->LanRooms.clear();
        lobby->IgnoreRooms.clear();
        TcpHost("other", 8, PlayingRoom(c.roomType));
        if (c.heardLocally) lobby->LanRooms = {Lan("other", c.roomType)};
        auto* soccer = Entry<MultiplayerSoccerPlay>();
        engine::DontDestroyOnLoad(soccer->gameObject());
        soccer->OnClick();
        ASSERT_TRUE(Frames([&] { return client->InRoom(); }));
        EXPECT_EQ(client->RoomName() == "other", c.joined) << client->RoomName();
        if (!c.joined) {
            EXPECT_TRUE(client->IsMasterClient()) << "it made its own room";
            EXPECT_EQ(PropertyOr<std::string>(client->RoomProperties(), "RoomType", "none"), "");
        }
        client->LeaveRoom();
        Frames([&] { return !client->InRoom(); }, 2.0);
        LoadNow("MainmenuTest");
        engine::DestroyImmediate(soccer->gameObject());
    }
}

} // namespace
