// A challenge from the garage: the online menu opens on its create page, a one-against-one
// room with a random numeric password is made and the other player gets one invitation to it
// through the stand-in's inbox server.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <string>

#include "GarageStartFixture.h"
#include "devserver/InboxPeer.h"
#include "engine/AtomicFile.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"

namespace {

class OnlineChallenge : public GarageStartFixture {
protected:
    int imPort = 0;
    std::unique_ptr<RawPeer> peer;

    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
        std::string text;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(serverSettingsFile, text));
        // The server was started with port 0, so the real port is known only from the settings it
        // wrote.
        imPort = nlohmann::json::parse(text)["im_ports"][0];
    }
    void TearDown() override {
        // The peer is dropped before the base teardown, as it is a client of the fixture's server.
        peer.reset();
        GarageStartFixture::TearDown();
    }
    static platform::RoomClient& Client() { return GameRoomService::Client(); }
};

TEST_F(OnlineChallenge, AChallengeMakesAPrivateRoomAndInvitesTheOtherPlayerOnce) {
    peer = std::make_unique<RawPeer>(imPort, "friend", "Friend");
    NetworkLobby::Challenge("friend");
    ASSERT_TRUE(StepUntil([] { return Client().InRoom() && Shown("photon_multiplayer_players"); }, 40.0));
    EXPECT_EQ(PropertyOr<std::int32_t>(Client().RoomProperties(), "MaxPlayers", 0), 2);
    Step(5);
    const auto invitation = peer->WaitFor("IMInvitation");
    ASSERT_TRUE(invitation);
    const auto record = nlohmann::json::parse(*invitation);
    EXPECT_EQ(record.value("roomId", ""), Client().RoomName());
    const std::string password = record.value("roomPassword", "");
    ASSERT_FALSE(password.empty());
    const int number = std::stoi(password);
    // The round trip rejects leading zeros and trailing characters: "0042" parses to 42 and prints
    // as "42".
    EXPECT_EQ(std::to_string(number), password);
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 9998);
    // Further frames give a repeated invitation time to arrive before the count.
    Step(30);
    EXPECT_EQ(peer->CountOf("IMInvitation"), 1);
    EXPECT_FALSE(NetworkLobby::Instance->challengeCor.IsRunning());
}

} // namespace
