// The stand-in and the game as separate processes, the way scripts/run starts them.
#include <gtest/gtest.h>
#include "support/SourceDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devserver/InboxPeer.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program. Spawn passes it on, so the children run with the
// test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Resolves the running test binary through /proc, which ties these tests to Linux. The devserver
// and brimhalt programs have to lie in the same directory as the test binary.
fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Starts program with args, its output (both streams) into logFile; 0 when it cannot start.
pid_t Spawn(const fs::path& program, const std::vector<std::string>& args, const fs::path& logFile) {
    std::vector<std::string> all = {program.string()};
    // The argument list must be complete before pointers into it are taken, since a later insert
    // could move the strings and leave argv dangling.
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file becomes descriptor 1 first and is then duplicated onto 2. In the other order stderr
    // would still go to the test's own output. O_TRUNC drops what an earlier run left in the file.
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// Blocks until the child ends. A child killed by a signal gives 128 plus the signal number, as in
// a shell: SIGTERM is 15 and gives 143. Expecting 0 after kill(server, SIGTERM) therefore demands
// that the server handles the signal and exits normally by itself.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file that cannot be opened reads as empty text, so callers can use it in failure messages
// without checking first.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads a preference stored as {"key": {"int": 1}}. A missing file, broken JSON, an absent key or
// an entry without "int" all give -1, because parse is told not to throw and returns a discarded
// value that is not an object.
int StoredInt(const fs::path& prefs, const char* key) {
    const auto j = nlohmann::json::parse(Read(prefs), nullptr, false);
    if (!j.is_object() || !j.contains(key) || !j[key].contains("int")) return -1;
    return j[key]["int"].get<int>();
}

// The flag of a language chosen on an earlier start of the shipped version.
void StoreLanguageChosen(const fs::path& data) {
    const auto config = nlohmann::json::parse(Read(fs::path(SourceDir()) / "content/resources/GameConfig.json"));
    nlohmann::json prefs;
    // The key ends in the bundle version from the game's own configuration, so a version of "1.2"
    // would give "LanguageSelected1.2". Reading it from there keeps the test right when the
    // version changes.
    prefs["LanguageSelected" + config["mBundleVersion"].get<std::string>()] = {{"int", 1}};
    // Replaces the whole file, so this has to run before the first game start writes its own
    // preferences. The temporary stream closes at the end of the statement, which puts the text on
    // disk before the game is spawned.
    std::ofstream(data / "prefs.json") << prefs.dump();
}

// Two game starts share one data folder. The first has the server to talk to, the second has only
// what the first left in prefs.json.
TEST(DevServerProcessTest, AFreshGameReachesTheGarageThenStartsOfflineFromItsFlags) {
    TempDir dir;
    const fs::path data = dir.path();
    const fs::path settings = data / "servers.json";
    // Port 0 lets the system pick a free port. The game learns the real one from the settings
    // file, which also serves as the sign that the server is up.
    const pid_t server = Spawn(BuildDir() / "devserver",
                               {"--port", "0", "--data", (data / "devserver").string(), "--settings-out", settings.string()},
                               data / "devserver.log");
    ASSERT_NE(server, 0);
    // Waits for the process to come up, not a timing check.
    for (int i = 0; i < 500 && !(fs::exists(settings) && fs::file_size(settings) > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop above gives up after 500 waits of 20 ms, about ten seconds, and the server's log
    // then tells why nothing appeared.
    ASSERT_TRUE(fs::exists(settings)) << Read(data / "devserver.log");
    StoreLanguageChosen(data);

    const pid_t first = Spawn(BuildDir() / "brimhalt",
                              {"--headless", "--frames", "600", "--data", data.string(), "--servers", settings.string()},
                              data / "first.log");
    ASSERT_NE(first, 0);
    EXPECT_EQ(Wait(first), 0);
    EXPECT_NE(Read(data / "first.log").find("MainmenuGarage opened"), std::string::npos) << Read(data / "first.log");
    // StoredInt gives -1 for an absent flag, so a 1 here means the first run really saved it for
    // the second.
    EXPECT_EQ(StoredInt(data / "prefs.json", "GetConfigVariables"), 1);
    EXPECT_EQ(StoredInt(data / "prefs.json", "QualityManager"), 1);

    // The server has to be gone before the second start, so that the address in servers.json no
    // longer answers. Its log is read after Wait, when the process can write nothing more.
    kill(server, SIGTERM);
    EXPECT_EQ(Wait(server), 0);
    const std::string serverLog = Read(data / "devserver.log");
    EXPECT_NE(serverLog.find("devserver listening on 127.0.0.1:"), std::string::npos) << serverLog;
    EXPECT_NE(serverLog.find("POST /BrimhaltInfo/get_config.jsp 200"), std::string::npos) << serverLog;

    // Same data and settings as the first run, but 3 frames instead of 600: the garage has to open
    // almost at once although no server answers.
    const pid_t second = Spawn(BuildDir() / "brimhalt",
                               {"--headless", "--frames", "3", "--data", data.string(), "--servers", settings.string()},
                               data / "second.log");
    ASSERT_NE(second, 0);
    EXPECT_EQ(Wait(second), 0);
    EXPECT_NE(Read(data / "second.log").find("MainmenuGarage opened"), std::string::npos) << Read(data / "second.log");
}

TEST(DevServerProcessTest, ABrokenServerSettingsFileFailsTheStart) {
    TempDir dir;
    const fs::path root = dir.path();
    const fs::path settings = root / "servers.json";
    std::ofstream(settings) << "{not json";
    const pid_t game = Spawn(BuildDir() / "brimhalt", {"--headless", "--frames", "3", "--data", root.string(), "--servers",
                                                       settings.string()},
                             root / "game.log");
    ASSERT_NE(game, 0);
    EXPECT_NE(Wait(game), 0);
    EXPECT_NE(Read(root / "game.log").find("malformed"), std::string::npos);
    // No frame count is given here, so Wait comes back only if the game ends by itself over the
    // absent settings file.
    const pid_t missing = Spawn(BuildDir() / "brimhalt", {"--headless", "--servers", (root / "none.json").string()},
                                root / "missing.log");
    EXPECT_NE(Wait(missing), 0);
}

} // namespace

namespace {

TEST(DevServerProcessTest, TheLocalPlayerSignsInAgainstTheStandIn) {
    TempDir dir;
    const fs::path data = dir.path();
    const fs::path settings = data / "servers.json";
    const pid_t server = Spawn(BuildDir() / "devserver",
                               {"--port", "0", "--data", (data / "devserver").string(), "--settings-out", settings.string()},
                               data / "devserver.log");
    ASSERT_NE(server, 0);
    // Waits for the process to come up, not a timing check.
    for (int i = 0; i < 500 && !(fs::exists(settings) && fs::file_size(settings) > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(settings)) << Read(data / "devserver.log");

    StoreLanguageChosen(data);
    // The run gets 900 frames, since the sign-in has to finish within it before the log is
    // searched.
    const pid_t game = Spawn(BuildDir() / "brimhalt",
                             {"--headless", "--frames", "900", "--data", data.string(), "--servers", settings.string()},
                             data / "game.log");
    ASSERT_NE(game, 0);
    EXPECT_EQ(Wait(game), 0);
    const std::string gameLog = Read(data / "game.log");
    EXPECT_NE(gameLog.find("loginSucceeded with UserId: g"), std::string::npos) << gameLog;

    kill(server, SIGTERM);
    EXPECT_EQ(Wait(server), 0);
    const std::string serverLog = Read(data / "devserver.log");
    EXPECT_NE(serverLog.find("verify_id.jsp"), std::string::npos) << serverLog;
}

// Drives the inbox with two raw connections instead of two games, which lets the test send a frame
// the game would not produce.
TEST(DevServerProcessTest, TwoPlayersOnOneMachineMessageEachOtherThroughTheInbox) {
    TempDir dir;
    const fs::path data = dir.path();
    const fs::path settings = data / "servers.json";
    const pid_t server = Spawn(BuildDir() / "devserver",
                               {"--port", "0", "--im-port", "0", "--data", (data / "devserver").string(), "--settings-out",
                                settings.string()},
                               data / "devserver.log");
    ASSERT_NE(server, 0);
    // Waits for the process to come up, not a timing check.
    for (int i = 0; i < 500 && !(fs::exists(settings) && fs::file_size(settings) > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto j = nlohmann::json::parse(Read(settings), nullptr, false);
    // This check also covers the server not coming up in time: a missing file reads as empty text,
    // which does not parse to an object.
    ASSERT_TRUE(j.is_object() && j.contains("im_ports")) << Read(data / "devserver.log");
    EXPECT_EQ(j["hosts"]["im_domain"], "127.0.0.1");
    const int port = j["im_ports"].at(0).get<int>();
    {
        // The peers live in their own block, so both are destroyed before the server is told to
        // stop.
        RawPeer alice(port, "alice", "Alice");
        RawPeer bob(port, "bob", "Bob");
        // Both welcomes are awaited before the first message, so bob is already connected when
        // alice writes to him.
        ASSERT_TRUE(alice.WaitFor("IMWelcome"));
        ASSERT_TRUE(bob.WaitFor("IMWelcome"));
        alice.Send(R"(IMMessage:{"to":"bob","message":"hi bob"})");
        auto got = bob.WaitFor("IMMessage");
        ASSERT_TRUE(got);
        auto message = ReadIMRecord<IMMessage>(*got);
        ASSERT_TRUE(message);
        // Alice's frame named only the receiver and the text. The sender's id and name must
        // therefore be added by the server from her connection.
        EXPECT_EQ(message->userID, "alice");
        EXPECT_EQ(message->name, "Alice");
        EXPECT_EQ(message->message, "hi bob");
        EXPECT_TRUE(bob.WaitFor("IMResponeFriend")) << "the sender arrives as a contact";
        // The JSON is cut off on purpose. Bob's next message goes over the same connection, so its
        // arrival shows that a bad frame is dropped without closing the link.
        bob.Send("IMMessage:{broken");
        bob.Send(R"(IMMessage:{"to":"alice","message":"hi alice"})");
        auto back = alice.WaitFor("IMMessage", 2);
        ASSERT_TRUE(back);
        EXPECT_NE(back->find("hi alice"), std::string::npos);
    }
    kill(server, SIGTERM);
    EXPECT_EQ(Wait(server), 0);
    const std::string serverLog = Read(data / "devserver.log");
    EXPECT_NE(serverLog.find("inbox listening on 127.0.0.1:" + std::to_string(port)), std::string::npos) << serverLog;
    EXPECT_NE(serverLog.find("dropped an unreadable \"IMMessage\" frame"), std::string::npos) << serverLog;
    EXPECT_EQ(serverLog.find("PEER-TOKEN"), std::string::npos) << serverLog;
}

} // namespace
