// The real program on a fresh data folder reaches the club rooms screen from the garage and
// joins the stand-in's public club from its join page.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/HttpPost.h"
#include "engine/AtomicFile.h"
#include "support/ChildProcess.h"
#include "support/SourceDir.h"
#include "support/TempDir.h"

namespace club_rooms_program {

// Starts a server and a scripted game, then judges the run by what the server logged and stored.
// The fixture brings the server up and learns its port from the settings file, which Post then
// uses to talk to the server directly. The test creates a club first, lets the game join it, and
// queries the club again to see its member count rise.
std::string AllLines(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// The folder is declared first, so it is destroyed last, after both processes that work in it.
class ClubRoomsProgram : public ::testing::Test {
protected:
    TempDir dir;
    ChildProcess devserver, game;
    std::string settings;
    int port = 0;

    void SetUp() override {
        std::filesystem::create_directories(dir.File("server"));
        std::filesystem::create_directories(dir.File("game"));
        settings = dir.File("server/servers.json");
        devserver.withStderr = true;
        ASSERT_TRUE(devserver.StartRoomServer(dir.File("server"), settings));
        std::string text;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(settings, text));
        const std::string host = nlohmann::json::parse(text)["hosts"]["server_url"];
        // Only the text after the last colon is converted, so a colon earlier in the address does
        // no harm: an address ending in ":5000" gives 5000.
        port = std::stoi(host.substr(host.rfind(':') + 1));
    }
    nlohmann::json Post(const std::string& page, const std::vector<std::pair<std::string, std::string>>& fields) {
        // A bad reply is recorded with EXPECT because a fatal assertion cannot be used in a
        // function that returns a value. Parsing with exceptions off then yields a discarded value
        // when the body isn't JSON.
        const auto reply = HttpPost(port, "/BrimhaltIAP/" + page, FormEncode(fields));
        EXPECT_TRUE(reply && reply->status == 200) << page;
        return nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
    }
};

TEST_F(ClubRoomsProgram, AScriptedFirstStartJoinsAClubFromTheClubRoomsScreen) {
    ASSERT_EQ(Post("club_create.jsp", {{"userID", "club-owner"}, {"accessToken", "t"}, {"name", "RoomsClub"},
                                       {"isPublic", "True"}, {"memberName", "Owner"}, {"bundle", "b"}})["error"],
              "");
    game.withStderr = true;
    game.workDir = dir.path();
    ASSERT_TRUE(game.Start({ChildProcess::BuiltTool("brimhalt"), "--headless", "--data", dir.File("game"), "--servers",
                            settings, "--input-script", SourceDir() + "/tests/app/club_rooms.script"}));
    int status = -1;
    // 1200 turns of 0.2 seconds give the game 240 seconds, with the server's output drained along
    // the way.
    for (int i = 0; i < 1200 && status < 0; ++i) {
        status = game.Wait(0.2);
        devserver.Drain();
    }
    if (status < 0) game.Kill(SIGKILL);
    ASSERT_EQ(status, 0) << AllLines(game.Lines());
    devserver.Drain();
    const std::string log = AllLines(devserver.Lines());
    for (const char* page : {"club_search_2.jsp 200", "club_join.jsp 200"})
        EXPECT_NE(log.find(page), std::string::npos) << page << "\n" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    const auto found = Post("club_search_2.jsp", {{"userID", "club-owner"}, {"accessToken", "t"}, {"txtSearch", "RoomsClub"},
                                                  {"bundle", "b"}, {"time", "0"}});
    // This must be fatal, since the next check indexes element 0.
    ASSERT_EQ(found["driftClubs"].size(), 1u) << found.dump();
    // Two members: the owner who created the club and the player who joined from the game.
    EXPECT_EQ(found["driftClubs"][0]["count"], 2) << found.dump();
}

} // namespace club_rooms_program
