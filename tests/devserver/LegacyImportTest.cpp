// A data folder of an earlier stand-in (its JSON files, as that program wrote them) starts
// the stand-in with the same replies as that program gave; the files are imported once.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/HttpPost.h"
#include "devserver/InboxPeer.h"
#include "engine/AtomicFile.h"
#include "support/SourceDir.h"
#include "support/TempDir.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/LegacyImport.h"

namespace {

namespace fs = std::filesystem;

class LegacyImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        devserver::SetLogSink([this](const std::string& line) {
            // The sink can be called from a thread other than the test's, so writing the lines
            // here and reading them in Logged share one lock.
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
        // The import renames files, so it works on a copy and the recorded folder in the source
        // tree stays as it is.
        fs::copy(fs::path(SourceDir()) / "tests/devserver/legacy/data", Data(), fs::copy_options::recursive);
    }
    void TearDown() override {
        if (stand) stand->Stop();
        // The sink holds a pointer to this fixture, so it is removed before the fixture goes away,
        // and after the server has stopped logging.
        devserver::SetLogSink(nullptr);
    }
    std::string Data(const std::string& name = "") const { return (fs::path(dir.path()) / "devserver" / name).string(); }
    void Start() {
        devserver::DevServerOptions options;
        options.dataDir = Data();
        options.imPort = 0;
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
    }
    bool Logged(const std::string& part) {
        std::lock_guard lock(linesMutex);
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
    std::mutex linesMutex;
    std::vector<std::string> lines;
};

// replies.json holds what the earlier program answered on that folder, in order.
TEST_F(LegacyImportTest, EveryEndpointAnswersAsTheEarlierProgramDidAndTheFilesAreRenamed) {
    std::string text;
    ASSERT_TRUE(engine::AtomicFile::ReadAll((fs::path(SourceDir()) / "tests/devserver/legacy/replies.json").string(), text));
    const auto recorded = nlohmann::json::parse(text);
    Start();
    for (const auto& name : devserver::LegacyFileNames()) {
        EXPECT_FALSE(fs::exists(Data(name))) << name;
        EXPECT_TRUE(fs::exists(Data(name + ".imported"))) << name;
    }
    // The requests are sent in the recorded order, because an earlier one may change what a later
    // one answers.
    for (const auto& c : recorded["http"]) {
        std::vector<std::pair<std::string, std::string>> fields;
        // A JSON object yields its keys in sorted order, so the fields go out alphabetically,
        // whatever their order in the file.
        for (const auto& [key, value] : c["form"].items()) fields.emplace_back(key, value.get<std::string>());
        const auto reply = HttpPost(stand->port(), c["path"], FormEncode(fields));
        ASSERT_TRUE(reply) << c["path"];
        EXPECT_EQ(reply->status, c["status"].get<int>()) << c["path"];
        // Bodies are compared as text, so the order of keys and the spacing count too, not just
        // the values.
        EXPECT_EQ(reply->body, c["reply"].get<std::string>()) << c["path"] << " " << c["form"].dump();
    }
    RawPeer alice(stand->imPort(), "alice", "Alice");
    // The friends frame is awaited first, so the two requests go out on a connection that is
    // already being answered.
    ASSERT_TRUE(alice.WaitFor("IMResponeFriends"));
    alice.Send(R"(IMRequestMessages:{"from":"0","to":null})");
    alice.Send(R"(IMRequestNews:{"from":"0","to":null})");
    for (const auto& frame : recorded["inbox_alice"]) {
        const std::string f = frame.get<std::string>();
        // A frame is a type, a colon and the payload. Only the first colon splits it, as the JSON
        // after it has colons of its own: "T:{"a":1}" gives "T" and "{"a":1}".
        const std::string type = f.substr(0, f.find(':'));
        EXPECT_EQ(alice.WaitFor(type), f.substr(type.size() + 1)) << type;
    }

    // Imported once: a second start leaves the renamed files alone.
    stand->Stop();
    // A new file under an old name, with another name for p1, would be taken in if the import ran
    // again. It must stay unrenamed, and p1 must keep the name from the first import.
    ASSERT_TRUE(engine::AtomicFile::Write(Data("player_names.json"), std::string_view(R"({"p1": "Later"})")));
    Start();
    EXPECT_TRUE(fs::exists(Data("player_names.json")));
    const auto name = HttpPost(stand->port(), "/Brimhalt/get_player_info.jsp", "userID=p1&bundle=b&myID=x");
    ASSERT_TRUE(name);
    EXPECT_NE(name->body.find("Racer 'One'; --"), std::string::npos) << name->body;
}

TEST_F(LegacyImportTest, AFileThatDoesNotReadIsLoggedAndLeftTheOthersAreImported) {
    // The two files fail in different ways: this one lacks its closing brace, while the other is
    // valid JSON but a list.
    const std::string broken = "{\"p1\": \"Racer\"";
    ASSERT_TRUE(engine::AtomicFile::Write(Data("player_names.json"), broken));
    ASSERT_TRUE(engine::AtomicFile::Write(Data("verify_ids.json"), std::string_view("[\"g77\"]")));
    Start();
    for (const char* name : {"player_names.json", "verify_ids.json"}) {
        EXPECT_TRUE(Logged(Data(name) + " does not read; it is left as it is")) << name;
        EXPECT_FALSE(fs::exists(Data(std::string(name) + ".imported"))) << name;
    }
    std::string kept;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(Data("player_names.json"), kept));
    EXPECT_EQ(kept, broken);
    EXPECT_TRUE(fs::exists(Data("store_players.json.imported")));
    const auto name = HttpPost(stand->port(), "/Brimhalt/get_player_info.jsp", "userID=p1&bundle=b&myID=x");
    ASSERT_TRUE(name);
    // The name file was not taken in, so p1 has no name, not even a part of one from the broken
    // text.
    EXPECT_EQ(name->body, R"({"error":"no name stored for this player"})");
    const auto cars = HttpPost(stand->port(), "/BrimhaltIAP/GetListOfCars", "userID=p1&accessToken=t&bundle=b&platform=a&version=1");
    ASSERT_TRUE(cars);
    // The same player's car list still answers with this item, so one unread file does not hold up
    // the others.
    EXPECT_NE(cars->body.find("jqs_wheel_7"), std::string::npos) << cars->body;
}

} // namespace
