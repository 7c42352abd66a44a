// The stand-in's other-games pages, read by the game's own list download and by plain posts.
#include <string>

#include "HttpPost.h"
#include "StandInStart.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "rankings/DownloadMoreGames.h"
#include "support/EngineFixture.h"
#include "support/WebPump.h"

namespace {

class MoreGamesEndpointsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        EncryptedPlayerPrefs::ResetForTests();
        stand = StartStandInAt(data->File("devserver"), data->File("servers.json"));
        ASSERT_TRUE(stand);
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, and then there may be no
        // server to stop.
        if (stand) stand->Stop();
        ConfigFile::ReloadServerSettings();
        EncryptedPlayerPrefs::ResetForTests();
        EngineFixture::TearDown();
    }
    std::optional<HttpReply> Icon(const std::string& id) {
        return HttpPost(stand->port(), "/more_games/getimage", FormEncode({{"game_id", id}}));
    }
    std::unique_ptr<devserver::DevServer> stand;
};

TEST_F(MoreGamesEndpointsTest, TheGameStoresTheTwoSampleGamesWithTheirIcons) {
    engine::Ref<DownloadMoreGames> download(engine::GameObject::Create("DownloadMoreGames")->AddComponent<DownloadMoreGames>());
    // The component destroys itself when it is done, and the Ref then turns false; that is the
    // signal that the list and icons have been dealt with.
    ASSERT_TRUE(StepUntil(*clock, [&] { return !download; }));
    // The stored text is read with the game's own reader, so it must be in the form the game can
    // load later.
    const auto games = DownloadMoreGames::ReadReply(EncryptedPlayerPrefs::GetString(DownloadMoreGames::kStoredKey, ""));
    ASSERT_TRUE(games);
    ASSERT_EQ(games->data.size(), 2u);
    for (const auto& game : games->data) {
        std::string bytes;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(DownloadMoreGames::IconPath(game.eng_title), bytes)) << game.eng_title;
        EXPECT_TRUE(engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels)) << game.eng_title;
        EXPECT_FALSE(game.ar_title.empty());
        // rfind with position 0 looks only at the start of the text, so this is a prefix test.
        EXPECT_EQ(game.link.rfind("https://", 0), 0u);
    }
}

TEST_F(MoreGamesEndpointsTest, IconsAreServedForListedGamesOnly) {
    const auto icon = Icon("11");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    // Only the beginning is compared, so parameters after the type are allowed.
    EXPECT_EQ(icon->contentType.rfind("image/png", 0), 0u) << icon->contentType;
    EXPECT_TRUE(engine::ImageCodec::Decode(icon->body, engine::ImageCodec::kDefaultMaxPixels));
    const auto unknown = Icon("999");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    // A well-formed id that is not listed gives 404, as above. An id that is not a whole,
    // non-negative number gives status 200 with an error in the body instead.
    for (const char* bad : {"x", "-1", "1.5", ""}) {
        const auto reply = Icon(bad);
        ASSERT_TRUE(reply) << bad;
        EXPECT_EQ(reply->status, 200) << bad;
        EXPECT_NE(reply->body.find("\"error\""), std::string::npos) << bad << ": " << reply->body;
    }
}

} // namespace
