/*
 * Checks how a configured host text is split, and how the game's room client connects through the
 * configured host. The connection tests load server settings, take the shared client from
 * GameRoomService and run engine frames, which service it. In the first of them a real RoomServer
 * listens on loopback, so frames are repeated until the client reports the wanted state. The
 * settings have to be loaded before the client is told to connect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/ConfigFile.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomServer.h"
#include "support/EngineFixture.h"

namespace {

// A port must be a whole number from 1 to 65535, so 0, 70000 and "8x" are refused, as are a
// missing port and an empty host. Brackets around an IPv6 address are removed. The outputs are
// compared only after a success.
TEST(GameRoomServiceTest, SplitsHostAndPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1:5055", true, "127.0.0.1", 5055}, {"[::1]:9", true, "::1", 9},
        {"rooms.example:65535", true, "rooms.example", 65535}, {"rooms.example", false, "", 0},
        {":80", false, "", 0}, {"h:0", false, "", 0}, {"h:70000", false, "", 0}, {"h:8x", false, "", 0}, {"", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(GameRoomService::SplitHost(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

// The teardown resets the client before stopping the server, then replaces the settings a test
// loaded, so that later tests do not inherit its host.
class GameRoomServiceFrames : public EngineFixture {
protected:
    platform::RoomServer server;
    void TearDown() override {
        GameRoomService::Reset();
        server.Stop();
        ConfigFile::ReloadServerSettings();
        EngineFixture::TearDown();
    }
    // Frames until done; the frames wait on loopback I/O, bounded by a wall-clock limit.
    bool Frames(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            RunFrames(1, 0.02);
            if (done()) return true;
            std::this_thread::yield();
        }
        return false;
    }
};

TEST_F(GameRoomServiceFrames, TheGameClientReachesTheConfiguredHostAndIsServicedEachFrame) {
    // Port 0 lets the system choose a free port, so the settings can only be written once the
    // server has started and its port can be read.
    ASSERT_TRUE(server.Start(0));
    nlohmann::json settings;
    settings["scheme"] = "http";
    settings["hosts"]["room_service"] = "127.0.0.1:" + std::to_string(server.port());
    ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
    auto& client = GameRoomService::Client();
    EXPECT_EQ(platform::RoomClient::Game(), &client);
    EXPECT_EQ(client.appId, ConfigFile::PhotonAppId);
    client.ConnectToRegion("eu");
    ASSERT_TRUE(Frames([&] { return client.IsConnectedAndReady(); }));
    client.JoinLobby();
    EXPECT_TRUE(Frames([&] { return client.InLobby(); }));
}

TEST_F(GameRoomServiceFrames, WithoutAConfiguredHostTheConnectionFails) {
    ASSERT_TRUE(ConfigFile::LoadServerSettings(R"({"scheme":"http","hosts":{}})"));
    auto& client = GameRoomService::Client();
    client.ConnectToRegion("eu");
    // No server is involved here, so a fixed two frames suffice for the refusal to arrive.
    RunFrames(2);
    EXPECT_EQ(client.State(), platform::ClientState::Disconnected);
    EXPECT_EQ(client.LastCause(), platform::DisconnectCause::ConnectionRefused);
}

} // namespace
