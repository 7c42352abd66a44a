// The stand-in's news: a fresh data folder serves the welcome item with absolute picture
// addresses under the stand-in's own web base and both pictures as PNG; a news file a
// person wrote is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "devserver/HttpPost.h"
#include "devserver/InboxPeer.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "support/TempDir.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/DevServerOptions.h"
#include "tools/devserver/InboxNews.h"

namespace {

class InboxNews : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;

    // A subfolder of the temporary folder, which a test may fill before Start to play the part of
    // earlier data.
    std::string StateDir() const { return (std::filesystem::path(dir.path()) / "state").string(); }
    void Start() {
        devserver::DevServerOptions options;
        options.dataDir = StateDir();
        options.settingsOut = (std::filesystem::path(dir.path()) / "servers.json").string();
        options.imPort = 0;
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
    }
    nlohmann::json News() {
        RawPeer peer(stand->imPort(), "reader", "Reader");
        // The welcome shows that the login was taken, so the request that follows comes from a
        // known player.
        EXPECT_TRUE(peer.WaitFor("IMWelcome"));
        peer.Send(R"(IMRequestNews:{"from":"0","to":null})");
        auto news = peer.WaitFor("IMResponeNews");
        EXPECT_TRUE(news);
        // With exceptions switched off, unreadable text gives a discarded value, and a missing
        // answer gives null. Neither contains "news", so the caller's check fails with a message
        // in place of a throw.
        return news ? nlohmann::json::parse(*news, nullptr, false) : nlohmann::json();
    }
};

TEST_F(InboxNews, AFreshFolderServesTheWelcomeItemWithItsPicturesOnTheStandInsOwnPort) {
    Start();
    if (HasFatalFailure()) return;
    const auto news = News();
    ASSERT_TRUE(news.contains("news") && news["news"].size() == 1u) << news.dump();
    const auto& item = news["news"][0];
    const std::string base = "http://127.0.0.1:" + std::to_string(stand->port()) + "/";
    EXPECT_EQ(item["icon"], base + devserver::kWelcomeIconPath);
    EXPECT_EQ(item["image"], base + devserver::kWelcomeImagePath);
    EXPECT_GT(item["detail"].get<std::string>().size(), 600u) << "long enough to scroll";
    EXPECT_FALSE(item["link"].get<std::string>().empty());
    EXPECT_FALSE(item["linkLabel"].get<std::string>().empty());
    for (const std::string& path : {devserver::kWelcomeIconPath, devserver::kWelcomeImagePath}) {
        // The path constants carry no leading slash: the base above already ends in one, and the
        // request target gets its own here.
        auto reply = HttpPost(stand->port(), "/" + path, "");
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->contentType, "image/png");
        const std::vector<std::uint8_t> bytes(reply->body.begin(), reply->body.end());
        // Decoding the bytes shows that the body really is a picture, which the Content-Type
        // header alone would not.
        EXPECT_TRUE(engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels)) << path;
    }
}

TEST_F(InboxNews, AnExistingNewsFileIsKeptAndItsAbsoluteAddressesStayAsTheyAre) {
    std::filesystem::create_directories(StateDir());
    // One absolute and one relative address, so that both treatments show up in a single item.
    const std::string own =
        R"({"news":[{"createTime":"10","header":"Hand-made","icon":"https://pictures.example/a.png","image":"b.png"}]})";
    ASSERT_TRUE(engine::AtomicFile::Write((std::filesystem::path(StateDir()) / "inbox_news.json").string(), own));
    Start();
    if (HasFatalFailure()) return;
    const auto news = News();
    ASSERT_EQ(news["news"].size(), 1u) << news.dump();
    EXPECT_EQ(news["news"][0]["header"], "Hand-made");
    EXPECT_EQ(news["news"][0]["icon"], "https://pictures.example/a.png");
    EXPECT_EQ(news["news"][0]["image"], "http://127.0.0.1:" + std::to_string(stand->port()) + "/b.png");
    std::string kept;
    ASSERT_TRUE(engine::AtomicFile::ReadAll((std::filesystem::path(StateDir()) / "inbox_news.json").string(), kept));
    // The base is added to the answer alone; the file must stay the same byte for byte.
    EXPECT_EQ(kept, own);
}

TEST_F(InboxNews, OnlyAddressesWithoutSchemeAndHostGetTheBase) {
    const std::string base = "http://127.0.0.1:9/";
    EXPECT_EQ(devserver::WithWebBase("news/a.png", base), base + "news/a.png");
    // The leading slash is dropped because the base ends in one; a plain join would give two.
    EXPECT_EQ(devserver::WithWebBase("/news/a.png", base), base + "news/a.png");
    EXPECT_EQ(devserver::WithWebBase("https://x.example/a.png", base), "https://x.example/a.png");
    EXPECT_EQ(devserver::WithWebBase("", base), "");
}

} // namespace
