// The real program on a fresh data folder reaches the older lobby from the garage's row, lists
// the stand-in's servers, and makes a room on the first one, which the room service lists.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "platform/RoomLink.h"
#include "support/ChildProcess.h"
#include "support/SourceDir.h"
#include "support/TempDir.h"

namespace older_lobby_program {

// Follows a scripted game from two sides: a second room client connected to the same room service,
// and the screenshots the game leaves behind. The server must have its inbox listener up before
// either client starts. While the game runs, one loop polls it, drains the server and services the
// watcher until the game exits or time runs out. The pictures are then checked for being blank and
// for looking alike.
std::string AllLines(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// Compares the red, green and blue of each later pixel with the first and ignores alpha. With
// pixels 10 20 30 255 and 10 20 31 255 the blue differs, so the result is false. An empty or
// one-pixel picture counts as one colour.
bool OneColour(const engine::Picture& p) {
    for (std::size_t i = 4; i + 3 < p.rgba.size(); i += 4)
        if (p.rgba[i] != p.rgba[0] || p.rgba[i + 1] != p.rgba[1] || p.rgba[i + 2] != p.rgba[2]) return false;
    return true;
}

TEST(OlderLobbyProgram, AScriptedFirstStartMakesARoomOnTheFirstServer) {
    TempDir dir;
    ChildProcess devserver, game;
    std::filesystem::create_directories(dir.File("server"));
    std::filesystem::create_directories(dir.File("game"));
    const std::string settings = dir.File("server/servers.json");
    for (const char* name : {"rewards_defaults.json", "offers.json"})
        ASSERT_TRUE(engine::AtomicFile::Write(dir.File(std::string("server/") + name), std::string_view("{}\n")));
    // The stand-in with its inbox server, as the region search before the room service waits for it.
    devserver.withStderr = true;
    ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0",
                                 "--data", dir.File("server"), "--settings-out", settings}));
    ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    std::string text;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(settings, text));
    const std::string rooms = nlohmann::json::parse(text)["hosts"]["room_service"];

    // A watcher in the room service's lobby sees the room the script makes.
    platform::RoomClient watcher(platform::TcpRoomConnector("127.0.0.1", std::stoi(rooms.substr(rooms.rfind(':') + 1))));
    // Photon keeps clients with different app ids or versions apart, so the watcher takes both
    // from the game's own code.
    watcher.appId = ConfigFile::PhotonAppId;
    watcher.appVersion = NetworkLobby::photonVersion();
    watcher.SetNickname("watcher");
    ASSERT_TRUE(watcher.ConnectToRegion("eu"));
    bool joined = false, listed = false;

    game.withStderr = true;
    game.workDir = dir.path();
    ASSERT_TRUE(game.Start({ChildProcess::BuiltTool("brimhalt"), "--headless", "--data", dir.File("game"), "--servers",
                            settings, "--input-script", SourceDir() + "/tests/app/older_lobby.script"}));
    int status = -1;
    // 12000 turns of 0.02 seconds allow 240 seconds in all; the short wait keeps the watcher
    // serviced often.
    for (int i = 0; i < 12000 && status < 0; ++i) {
        status = game.Wait(0.02);
        devserver.Drain();
        watcher.Service();
        // The lobby can be joined only once the master server is reached. A refused call leaves
        // joined false, so the next turn tries again.
        if (!joined && watcher.State() == platform::ClientState::ConnectedToMasterServer) joined = watcher.JoinLobby();
        // This is never reset, so a room seen on a single turn is enough, even if it is gone when
        // the game exits.
        if (watcher.InLobby() && !watcher.RoomList().empty()) listed = true;
    }
    if (status < 0) game.Kill(SIGKILL);
    ASSERT_EQ(status, 0) << AllLines(game.Lines());
    EXPECT_TRUE(listed) << "the room service listed no room";
    std::vector<engine::Picture> shots;
    for (const char* shot : {"older_lobby_menu.png", "older_lobby_servers.png", "older_lobby_players.png"}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File(shot), bytes)) << shot;
        const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
        ASSERT_TRUE(picture) << shot;
        EXPECT_FALSE(OneColour(*picture)) << shot << " is blank";
        shots.push_back(*picture);
    }
    // Pixels are compared here, each shot with the one before it; the fatal checks above ensure
    // that all three exist.
    EXPECT_NE(shots[0].rgba, shots[1].rgba) << "the server list looks like the menu";
    EXPECT_NE(shots[1].rgba, shots[2].rgba) << "the players screen looks like the server list";
}

} // namespace older_lobby_program
