// The game's sign-in and player clients against the stand-in, in process.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HttpPost.h"

#include "engine/AtomicFile.h"
#include "engine/render/Texture2D.h"
#include "rankings/AdInfo.h"
#include "startup/SignInFixture.h"
#include "support/TempDir.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/PlayerTables.h"

namespace {

// Runs the game's sign-in and player clients in the test's own process against a real DevServer.
// StartStandIn has to come before the clients, because it starts the server and loads the settings
// the server writes, which is how ConfigFile learns the addresses to ask. The server keeps its
// data under the temporary folder, where tests can seed rows or drop files through StatePath. Its
// log lines gather in lines, and both the sink and the tests take linesMutex to reach them.
class PlayerEndpointsTest : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        // The sink holds this, so TearDown has to take it away before the fixture goes.
        devserver::SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(linesMutex);
            lines.push_back(line);
        });
    }
    void TearDown() override {
        // The server stops before its sink is removed and before the base fixture is taken down. A
        // test that never started one leaves stand null.
        if (stand) stand->Stop();
        stand.reset();
        devserver::SetLogSink(nullptr);
        SignInFixture::TearDown();
    }
    // Start has to succeed before servers.json is read, since the server writes that file on its
    // way up. A failed ASSERT here leaves only this helper, and the test body carries on after it.
    void StartStandIn() {
        devserver::DevServerOptions options;
        options.dataDir = StatePath("");
        options.settingsOut = (std::filesystem::path(dir.path()) / "servers.json").string();
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        std::string settings;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(options.settingsOut, settings));
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings));
    }
    std::string StatePath(const std::string& name) const {
        return (std::filesystem::path(dir.path()) / "devserver" / name).string();
    }
    // Joins a copy under the lock, so the caller can search it while the server goes on logging.
    std::string AllLines() {
        std::lock_guard<std::mutex> lock(linesMutex);
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }

    // Declared before stand, so it is destroyed after it and the data folder outlasts the server.
    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
    std::mutex linesMutex;
    std::vector<std::string> lines;
};

TEST_F(PlayerEndpointsTest, TheLocalPlayerSignsInAndTheMappedIdIsGranted) {
    StartStandIn();
    // Seeded on a connection of the test's own, beside the running stand-in's.
    devserver::Database db;
    std::string error;
    ASSERT_TRUE(db.Open(StatePath(devserver::Database::FileName()), error)) << error;
    // The sign-in id g77 maps to 555, and the name is stored under 555, not under g77. So the
    // checks below for "555" and "Racer" can pass only if the mapping was followed.
    ASSERT_TRUE(db.Write([&] { return devserver::PutVerifiedId(db, "g77", "555") && devserver::PutPlayerName(db, "555", "Racer"); }));
    Script("g77");
    SetReady();
    StartInSplash();
    ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);
    EXPECT_EQ(ConfigFile::UserId(), "555");
    EXPECT_TRUE(ConfigFile::HasProperId());
    ASSERT_GE(SecondsUntil([] { return PlayerPrefsWrapper::GetString("playerName") == "Racer"; }), 0.0);
    // Waits for the text to be filled in, because stoll throws on an empty string.
    ASSERT_GE(SecondsUntil([] { return !GetTimeEvent::nextWeek.empty(); }), 0.0);
    const long long week = std::stoll(GetTimeEvent::nextWeek);
    EXPECT_GT(week, 0);
    // The time left to the next week is in milliseconds and can be at most 7 * 24 * 3600 * 1000 =
    // 604,800,000.
    EXPECT_LE(week, 7LL * 24 * 3600 * 1000);
    // The PlayerConfig object goes away when it has finished; only then are its static results
    // read.
    ASSERT_GE(SecondsUntil([] { return engine::GameObject::Find("PlayerConfig") == nullptr; }), 0.0);
    EXPECT_FALSE(PlayerConfig::isBanned);
    EXPECT_EQ(PlayerConfig::timeLeft(), "");
    const std::string served = AllLines();
    EXPECT_NE(served.find("verify_id.jsp 200"), std::string::npos) << served;
    const std::string token = ConfigFile::UserToken();
    // An empty token would be found at position 0 of any text, so the search below means something
    // only for a token that is not empty.
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(served.find(token), std::string::npos) << "the stand-in never logs the token";
}

TEST_F(PlayerEndpointsTest, UnknownIdsAreGrantedAsTheyAreAndATokenIsRequired) {
    StartStandIn();
    std::string error;
    // Posts the given fields to verify_id.jsp, runs until the request is done and returns the
    // reply's text. Taking the fields as a list lets a case leave one out altogether.
    auto post = [&](std::vector<std::pair<std::string, std::string>> fields) {
        engine::WebForm form;
        for (const auto& [k, v] : fields) form.AddField(k, v);
        auto request = engine::WebRequest::Post(ConfigFile::InAppVerificationServer() + "verify_id.jsp", form);
        request->Send();
        EXPECT_TRUE(Until([&] { return request->isDone(); }));
        return request->text();
    };
    // No mapping was seeded for g1, so the id comes back unchanged.
    auto id = NetworkChecker::VerifiedId(post({{"token", "t"}, {"userID", "g1"}, {"bundle", "b"}}), error);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, "g1");
    // An empty token and an absent one are different forms on the wire, and both must yield no id.
    EXPECT_FALSE(NetworkChecker::VerifiedId(post({{"token", ""}, {"userID", "g1"}, {"bundle", "b"}}), error).has_value());
    EXPECT_FALSE(NetworkChecker::VerifiedId(post({{"userID", "g1"}, {"bundle", "b"}}), error).has_value());
}

TEST_F(PlayerEndpointsTest, TheDefaultAdvertHasItsPictureOnTheHostAskedAndAFoldersOwnAdvertIsServed) {
    StartStandIn();
    Make<DownloadAdInfo>("DownloadAdInfo");
    // The object removes itself at the end of its work, and what it fetched stays in the static
    // adInfo and image.
    ASSERT_GE(SecondsUntil([] { return engine::GameObject::Find("DownloadAdInfo") == nullptr; }), 0.0);
    ASSERT_TRUE(DownloadAdInfo::adInfo);
    EXPECT_EQ(DownloadAdInfo::adInfo->error, "");
    EXPECT_EQ(DownloadAdInfo::adInfo->displayTime, 4);
    EXPECT_FALSE(DownloadAdInfo::adInfo->url.empty());
    EXPECT_EQ(DownloadAdInfo::adInfo->serverImageUrl, ConfigFile::SERVER_URL() + "advert_picture.jpg");
    ASSERT_TRUE(DownloadAdInfo::image);   // answered as a JPEG and decoded
    EXPECT_EQ(DownloadAdInfo::image->width(), 512);
    EXPECT_EQ(DownloadAdInfo::image->height(), 256);
    // The statics outlive the object, so the first advert is cleared before the second download;
    // otherwise the later checks could read the old result.
    DownloadAdInfo::ResetForTests();

    // A 4 by 2 picture cannot be mistaken for the default one of 512 by 256, so a width of 4 shows
    // that the folder's file was served.
    engine::Texture2D picture(4, 2);
    auto jpeg = picture.EncodeToJPG();
    ASSERT_TRUE(engine::AtomicFile::Write(StatePath("advert_picture.jpg"), std::span<const std::uint8_t>(jpeg)));
    // The address is put together at run time because it depends on the server that was just
    // started.
    const std::string advert = R"({"name": "local", "serverImageUrl": ")" + ConfigFile::SERVER_URL() + R"(advert_picture.jpg", "error": ""})";
    ASSERT_TRUE(engine::AtomicFile::Write(StatePath("advert.json"), advert));
    Make<DownloadAdInfo>("DownloadAdInfo");
    ASSERT_GE(SecondsUntil([] { return engine::GameObject::Find("DownloadAdInfo") == nullptr; }), 0.0);
    ASSERT_TRUE(DownloadAdInfo::adInfo);
    EXPECT_EQ(DownloadAdInfo::adInfo->name, "local");
    ASSERT_TRUE(DownloadAdInfo::image);
    EXPECT_EQ(DownloadAdInfo::image->width(), 4);
}

TEST_F(PlayerEndpointsTest, TheAdvertPageWantsItsFieldsAndThePictureIsAJpeg) {
    StartStandIn();
    const int port = stand->port();
    // Sends every field but language, and the reply has to name the one that is absent.
    const auto refused = HttpPost(port, "/Brimhalt/get_hybrid_info.jsp", FormEncode({{"name", "a"}, {"version", "1"}, {"bundle", "b"}}));
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->body.find("missing field language"), std::string::npos) << refused->body;
    const auto picture = HttpPost(port, "/Brimhalt/advert_picture.jpg", "");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->contentType, "image/jpeg");
    // Stops the test on a short body, so the indexing below stays in range.
    ASSERT_GE(picture->body.size(), 3u);
    // Plain char may be signed, where 0xFF would compare as -1; the cast keeps the byte's value.
    EXPECT_EQ(static_cast<unsigned char>(picture->body[0]), 0xFF);   // a JPEG's start-of-image mark
    EXPECT_EQ(static_cast<unsigned char>(picture->body[1]), 0xD8);
}

} // namespace
