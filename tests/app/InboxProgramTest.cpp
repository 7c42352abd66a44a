// The real program against the stand-in with its inbox server: a first start's scripted run
// opens the inbox from the garage's row and the welcome news item's details.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/SourceDir.h"
#include "support/TempDir.h"

namespace {

// Checks the inbox by pictures and by the server's log. The server gets its data files before it
// starts and must report its inbox listener before the game is launched. After the game exits
// cleanly, its two screenshots must decode and differ, and the drained log must show the news
// picture being served.
std::string AllLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(InboxProgram, AFirstStartOpensTheInboxAndTheWelcomeNewsDetails) {
    TempDir dir;
    const std::string brimhalt = ChildProcess::BuiltTool("brimhalt");
    ASSERT_FALSE(brimhalt.empty());
    std::filesystem::create_directories(dir.File("server"));
    std::filesystem::create_directories(dir.File("game"));
    // No reward or offer popup over the walk.
    for (const char* name : {"rewards_defaults.json", "offers.json"}) std::ofstream(dir.File("server/") + name) << "{}\n";
    const std::string settings = dir.File("server/servers.json");
    ChildProcess devserver;
    devserver.withStderr = true;
    ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0", "--data",
                                 dir.File("server"), "--settings-out", settings}));
    // Only the start of the line is matched, because port 0 leaves the real number unknown to the
    // test.
    ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());

    ChildProcess game;
    game.withStderr = true;
    // The script's screenshots are looked up in this folder below, so the game has to run in it.
    game.workDir = dir.path();
    ASSERT_TRUE(game.Start({brimhalt, "--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/inbox.script"}));
    const int status = game.Wait(240.0);
    if (status < 0) game.Kill(SIGKILL);
    ASSERT_EQ(status, 0) << AllLines(game.Lines());

    std::vector<std::vector<std::uint8_t>> shots;
    for (const char* shot : {"inbox_open.png", "inbox_details.png"}) {
        std::vector<std::uint8_t> bytes;
        // Both checks on a picture are fatal, so shots holds exactly two entries when they are
        // compared.
        ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File(shot), bytes)) << shot;
        ASSERT_TRUE(engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels)) << shot;
        shots.push_back(bytes);
    }
    // The files' bytes are compared, not decoded pixels; equal files would mean the screen did not
    // change between the two shots.
    EXPECT_NE(shots[0], shots[1]) << "the details look like the opened inbox";
    devserver.Drain();
    const std::string served = AllLines(devserver.Lines());
    // The log puts the status after the path, so this one search proves both the request and its
    // success.
    EXPECT_NE(served.find("/news/welcome.png 200"), std::string::npos) << "the details' picture was fetched";
    devserver.Kill(SIGTERM);
}

} // namespace
