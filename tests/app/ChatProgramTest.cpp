// The real program against the stand-in with its chat listener: a returning player's scripted
// run opens the chat from the garage and sends one line, which the stand-in keeps.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "engine/PlayerPrefs.h"
#include "menus/CheckLanguage.h"
#include "platform/ChatFrames.h"
#include "support/ChildProcess.h"
#include "support/SourceDir.h"
#include "support/TempDir.h"
#include "tools/devserver/ChatTables.h"
#include "tools/devserver/Database.h"

namespace {

// Runs the built game headless against a local server process and checks the outcome from both
// ends. The server must be listening for chat, and the language flag saved, before the game starts
// playing chat.script. The settings file joins the two processes: the server is told where to
// write it and the game where to read it. Afterwards the screenshots come from the temporary
// folder and the sent line from the server's own database.
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(ChatProgram, AScriptedGarageRunSendsAChatLineTheStandInKeeps) {
    TempDir dir;
    const std::string brimhalt = ChildProcess::BuiltTool("brimhalt");
    ASSERT_FALSE(brimhalt.empty());
    std::filesystem::create_directories(dir.File("server"));
    std::filesystem::create_directories(dir.File("game"));
    const std::string settings = dir.File("server/servers.json");
    ChildProcess devserver;
    devserver.withStderr = true;
    ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0",
                                 "--chat-port", "0", "--data", dir.File("server"), "--settings-out", settings}));
    ASSERT_FALSE(devserver.WaitForLine("chat listening on 127.0.0.1:").empty());

    // A returning player: the language was chosen before.
    engine::Application::SetPersistentDataPath(dir.File("game"));
    // The flag has to be saved while the persistent path points at the folder the game later gets
    // as --data. The path moves on after the save, so later preference work in this process stays
    // out of the game's data.
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::SetInt(CheckLanguage::FlagKey(), 1);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::ResetForTests();
    engine::Application::SetPersistentDataPath(dir.path());

    ChildProcess game;
    game.withStderr = true;
    game.workDir = dir.path();
    ASSERT_TRUE(game.Start({brimhalt, "--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/chat.script"}));
    const int status = game.Wait(240.0);
    // A negative status means the game was still running after 240 seconds. It is killed before
    // the assertion, which would leave the test at once.
    if (status < 0) game.Kill(SIGKILL);
    ASSERT_EQ(status, 0) << JoinedLines(game.Lines());

    for (const char* shot : {"chat_open.png", "chat_sent.png"}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File(shot), bytes)) << shot;
        EXPECT_TRUE(engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels)) << shot;
        // Optional: the variable names a folder to keep the pictures in. It must already exist, as
        // this form of copy_file throws on failure.
        if (const char* keep = std::getenv("BRIMHALT_KEEP_CHAT_SHOTS"))
            std::filesystem::copy_file(dir.File(shot), std::string(keep) + "/" + shot, std::filesystem::copy_options::overwrite_existing);
    }
    devserver.Kill(SIGTERM);
    devserver::Database db;
    std::string error;
    ASSERT_TRUE(db.Open(dir.File("server") + "/" + devserver::Database::FileName(), error)) << error;
    std::vector<devserver::ChatLineRow> rows;
    ASSERT_TRUE(db.Read([&] {
        rows = devserver::ChatHistory(db, "Global");
        return true;
    }));
    bool sent = false;
    for (const auto& row : rows) {
        // A payload that cannot be read becomes an empty vector, so that row simply doesn't match.
        const auto bytes = platform::ChatPayloadBytes(row.payload).value_or(std::vector<std::uint8_t>{});
        // Once true, sent stays true, and the text may sit anywhere within a row's payload.
        sent = sent || std::string(bytes.begin(), bytes.end()).find("hello from the script") != std::string::npos;
    }
    EXPECT_TRUE(sent) << rows.size() << " lines kept\n" << JoinedLines(game.Lines());
}

} // namespace
