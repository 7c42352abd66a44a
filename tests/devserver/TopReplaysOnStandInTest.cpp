// Favourite replays through the stand-in: a player's journal carries its favourite up, another
// player's journal a like; "get_top_replays.jsp" lists them with the asker's likes, the game's
// top replays page shows them and plays one after "get_replay.jsp" found it. Uploads the
// stand-in refuses store nothing, and a stand-in started again lists the same replays.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StandInStart.h"
#include "HttpPost.h"

#include "content/ReplayHistoryContent.h"
#include "content/ui/Theme.h"
#include "core/Crc32.h"
#include "core/GameConfig.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "profile/ProfileEngineFixture.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/MatchHistoryGUI.h"
#include "replay/ReplayData.h"
#include "replay/ReplayHistory.h"
#include "replay/ReplayLeaderboard.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/ReplayUploads.h"

namespace {

class TopReplaysOnStandIn : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        StartStandIn();
        // The name is set before anything is recorded; the listing test expects it as the userName
        // of the shared replay.
        PlayerPrefsWrapper::SetString("playerName", "Ann");
        GameData::Enable = true;
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, and then there may be no server
        // object to stop.
        if (stand) stand->Stop();
        // Both flags are static and would carry over into the next test; the page test changes
        // them.
        GameManager::IsFullReplay = false;
        FullReplayGUI::allowLike = true;
        ProfileEngineFixture::TearDown();
    }
    void StartStandIn() {
        // Every start uses the same data folder and settings file, so a second start finds the
        // state the first one left behind.
        stand = StartStandInAt(InData("devserver"), InData("servers.json"));
        ASSERT_TRUE(stand);
    }
    // Sends the journal of the current player and returns how often the success callback ran, so
    // callers expect 1.
    int Upload() {
        GameData& p = *GameData::Current();
        // What the test has just recorded must be out of the queue and written before the upload
        // starts, or the upload could go without it.
        EXPECT_TRUE(WaitFor([&] { return p.QueuedActions() == 0 && !p.Writing; }));
        int succeeded = 0;
        GameData::Upload([&] { ++succeeded; }, {});
        // The upload counts as over once neither of these two objects exists any more, and only
        // then is the counter read.
        EXPECT_TRUE(Until([] { return !Exists("uploader") && !Exists("NamePoster"); }));
        if (!succeeded)
            for (const auto& e : log.Errors()) ADD_FAILURE() << e.substr(0, 300);
        // A failed upload has by now turned each logged error into a test failure, cut to 300
        // characters, so the cause stands next to the caller's failed count.
        return succeeded;
    }
    // The journal of another player from now on.
    void BecomePlayer(const std::string& id, const std::string& name) {
        // The order matters: the loaded profiles are dropped first, then the id and the name
        // change, and only then is Current() asked again, so it works for the new player.
        GameData::ClearProfiles();
        userId = id;
        ConfigFile::SetUserId(id);
        PlayerPrefsWrapper::SetString("playerName", name);
        GameData::Current();
    }
    // A session image of the active scene of exactly `bytes` bytes (the name pads it).
    static std::vector<std::uint8_t> Image(std::size_t bytes, const std::string& name = "Best") {
        // The smallest session that serves here: an initialize action naming the active scene, and
        // one ball state from 2.0 to 2.2 seconds.
        GameSessionData data;
        auto init = std::make_shared<SessionInitializeAction>();
        init->Scene = engine::SceneManager::GetActiveScene().name();
        data.actions.push_back(init);
        auto ball = std::make_shared<BallStateAction>();
        ball->TimeStart = 2.0f;
        ball->TimeEnd = 2.2f;
        data.actions.push_back(ball);
        data.userId = name;
        // The name is resized by the number of bytes still missing. If a 4-character name gives
        // 100 bytes and 4096 are wanted, the new length is 4 + 4096 - 100 = 4000. Further passes,
        // five at most, correct the size should the data around the name change its own length.
        for (int i = 0; i < 5 && data.Write().size() != bytes; ++i) {
            // Signed arithmetic, because an image larger than wanted gives a negative difference
            // that would wrap round as an unsigned number. The name keeps at least one character.
            const long long wanted = static_cast<long long>(data.userId.size()) + static_cast<long long>(bytes) -
                                     static_cast<long long>(data.Write().size());
            data.userId.resize(static_cast<std::size_t>(std::max(1LL, wanted)), 'x');
        }
        auto image = data.Write();
        // A size the padding cannot reach, such as one below the session's fixed part, shows up
        // here.
        EXPECT_EQ(image.size(), bytes);
        return image;
    }
    static std::vector<std::uint8_t> Thumbnail() {
        // Four bytes per pixel, 144000 in all, filled with a running pattern. The listing test
        // checks the width of 300 again after decoding.
        engine::Picture p{300, 120, std::vector<std::uint8_t>(300 * 120 * 4)};
        for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i * 7);
        return engine::ImageCodec::EncodeJPG(p);
    }
    // The checksum travels as a signed int, so one with its top bit set is a negative number, in
    // the journal as well as in the "crc" form field.
    static int Crc(const std::vector<std::uint8_t>& bytes) { return static_cast<int>(Crc32::Compute(std::span<const std::uint8_t>(bytes))); }
    // Date, period, track and mode are fixed, so the tests can compare them with what comes back.
    static void Share(const std::vector<std::uint8_t>& file, int crc, const std::string& name, int fileSize) {
        GameData::UploadReplay(crc, file, Thumbnail(), name, "Test Track", "SingleBFG", 46380.5, 75, fileSize);
    }
    // No value means that no HTTP reply came. A refusal by the page does come back as data, with
    // its error text set.
    std::optional<ReplaiesData> Top(const std::string& asker) {
        std::vector<std::pair<std::string, std::string>> fields = {{"bundle", GameConfig::bundleIdentifier()}};
        // An empty asker leaves the field out altogether instead of sending it empty, which is how
        // the missing field is tested.
        if (!asker.empty()) fields.push_back({"userID", asker});
        const auto reply = HttpPost(stand->port(), ServerPath("get_top_replays.jsp"), FormEncode(fields));
        if (!reply) return std::nullopt;
        return ReadReplaiesData(reply->body);
    }
    std::size_t StoredFiles() {
        const auto folder = InData("devserver") / "replays";
        std::error_code error;
        // A missing folder, or a plain file in its place, counts as zero; the overload with an
        // error code keeps a failed lookup from throwing.
        if (!std::filesystem::is_directory(folder, error)) return 0;
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
        return n;
    }

    std::unique_ptr<devserver::DevServer> stand;
};

TEST_F(TopReplaysOnStandIn, AFavouriteLikedByAnotherPlayerIsListedWithTheLikes) {
    const auto file = Image(1024 * 1024);
    const int crc = Crc(file);
    Share(file, crc, "Best", 1024 * 1024);
    ASSERT_EQ(Upload(), 1);
    // Ann's id is kept here because BecomePlayer overwrites userId, and the likes and requests
    // below need it.
    const std::string ann = userId;
    BecomePlayer("bob-2", "Bob");
    GameData::LikeReplay(ann, GameConfig::bundleIdentifier(), crc);
    GameData::LikeReplay(ann, GameConfig::bundleIdentifier(), crc);   // once per liker
    GameData::LikeReplay(ann, GameConfig::bundleIdentifier(), crc + 1);   // no such replay
    // The upload succeeds as a whole although the repeated like and the one for an unknown
    // checksum do not count.
    ASSERT_EQ(Upload(), 1);

    for (int round = 0; round < 2; ++round) {
        const auto forBob = Top("bob-2");
        ASSERT_TRUE(forBob && forBob->error.empty()) << round;
        ASSERT_EQ(forBob->replaies.size(), 1u) << round;
        ReplayData top = *forBob->replaies[0];
        EXPECT_EQ(top.name, "Best");
        EXPECT_EQ(top.replayName, "Best");
        EXPECT_EQ(top.userName, "Ann");
        EXPECT_EQ(top.userId, ann);
        // Bob's journal holds two likes for this replay, yet he counts once.
        EXPECT_EQ(top.likes, 1);
        EXPECT_EQ(top.replay_like, 1);
        EXPECT_EQ(top.replay_hash, crc);
        EXPECT_EQ(top.arenaName, "Test Track");
        EXPECT_EQ(top.mode, "SingleBFG");
        EXPECT_DOUBLE_EQ(top.date, 46380.5);
        EXPECT_EQ(top.period, 75);
        EXPECT_EQ(top.fileSize, 1024 * 1024);
        auto picture = top.GetTexture();
        ASSERT_TRUE(picture) << "the thumbnail decodes";
        EXPECT_EQ(picture->width(), 300);
        // The like flag depends on who asks: Bob gets 1 for the same entry, while Ann, who liked
        // nothing, gets 0.
        const auto forAnn = Top(ann);
        ASSERT_TRUE(forAnn && forAnn->replaies.size() == 1u);
        EXPECT_EQ(forAnn->replaies[0]->replay_like, 0);
        // The shared image is the uploaded one.
        const auto image = HttpPost(stand->port(), ServerPath("get_replay.jsp"),
                                    FormEncode({{"userID", ann + "_#$_" + GameConfig::bundleIdentifier()}, {"crc", std::to_string(crc)}}));
        // The request names the owner by id and bundle joined with "_#$_", and picks the image by
        // its checksum.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->body.size(), file.size());
        // The owner's player info carries the favourite and its likes.
        const auto info = HttpPost(stand->port(), ServerPath("get_player_info.jsp"),
                                   FormEncode({{"userID", ann}, {"bundle", GameConfig::bundleIdentifier()}, {"myID", "bob-2"}}));
        ASSERT_TRUE(info);
        // With exceptions off, a body that is not JSON parses to a discarded value, so the object
        // check fails and prints the start of the body.
        const auto fields = nlohmann::json::parse(info->body, nullptr, false);
        ASSERT_TRUE(fields.is_object()) << info->body.substr(0, 200);
        EXPECT_EQ(fields.value("replay_hash", 0), crc);
        // The default of -1 keeps a missing field apart from a replay without likes.
        EXPECT_EQ(fields.value("replay_like", -1), 1);
        EXPECT_FALSE(fields.value("replay_thumbnail", std::string()).empty());
        // A stand-in started again keeps them.
        stand->Stop();
        // This also runs after the second round, so the request without a user below goes to the
        // third server object.
        StartStandIn();
    }
    // The page reports the missing field inside a normal reply, so there is a value to read, with
    // an error and no replays.
    const auto missing = Top("");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->error, "missing field userID");
    EXPECT_TRUE(missing->replaies.empty());
}

TEST_F(TopReplaysOnStandIn, RefusedUploadsStoreNothingAndANewerFavouriteReplacesTheOlder) {
    struct Case {
        std::size_t bytes;
        bool wrongCrc;
        std::size_t thumbnailBytes;   // 0: a real thumbnail
        bool taken;
    };
    // The size limit is exclusive: a file of exactly kMax bytes is refused and one of kMax - 1 is
    // taken.
    constexpr std::size_t kMax = devserver::ReplayJournalFold::kMaxFileBytes;
    // The one accepted case has to come last, because its stored favourite would spoil the zero
    // counts expected after a refused one.
    const std::vector<Case> cases = {{0, false, 0, false},
                                     {2048, true, 0, false},
                                     {2048, false, devserver::ReplayJournalFold::kMaxThumbnailBytes + 1, false},
                                     {kMax, false, 0, false},
                                     {kMax - 1, false, 0, true}};
    for (const Case& c : cases) {
        // Image cannot produce zero bytes, so the empty file is made directly.
        const auto file = c.bytes ? Image(c.bytes) : std::vector<std::uint8_t>{};
        // The oversized thumbnail is only a run of equal bytes, one more than the limit allows.
        const auto thumbnail = c.thumbnailBytes ? std::vector<std::uint8_t>(c.thumbnailBytes, 7) : Thumbnail();
        GameData::UploadReplay(Crc(file) + (c.wrongCrc ? 1 : 0), file, thumbnail, "Case", "Test Track", "SingleBFG", 46380.5, 75,
                               static_cast<int>(c.bytes));
        GameData::AddCoin(5);   // the rest of the journal still counts
        // A refused replay does not fail the upload that carries it.
        ASSERT_EQ(Upload(), 1) << c.bytes;
        const auto top = Top("someone");
        ASSERT_TRUE(top) << c.bytes;
        EXPECT_EQ(top->replaies.size(), c.taken ? 1u : 0u) << c.bytes;
        EXPECT_EQ(StoredFiles(), c.taken ? 2u : 0u) << "the file and its thumbnail, " << c.bytes;
    }
    // Five cases with 5 coins each make 25.
    EXPECT_EQ(GameData::Current()->Coins, 25);
    // A newer favourite of the player takes the older one's place and files.
    const auto newer = Image(35840, "Newer");
    Share(newer, Crc(newer), "", 35840);
    ASSERT_EQ(Upload(), 1);
    auto top = Top("someone");
    ASSERT_TRUE(top && top->replaies.size() == 1u);
    EXPECT_EQ(top->replaies[0]->replay_hash, Crc(newer));
    // Still two files, so those of the replaced favourite are gone.
    EXPECT_EQ(StoredFiles(), 2u);
    // Storing that cannot write its files leaves none behind.
    std::filesystem::remove_all(InData("devserver") / "replays");
    // A plain file now holds the folder's name, so nothing can be stored below it.
    engine::AtomicFile::Write((InData("devserver") / "replays").string(), std::string("not a folder"));
    const auto blocked = Image(4096);
    Share(blocked, Crc(blocked), "Blocked", 4096);
    ASSERT_EQ(Upload(), 1);
    // The entry is still listed although its files were deleted together with the folder above.
    top = Top("someone");
    ASSERT_TRUE(top && top->replaies.size() == 1u);
    EXPECT_EQ(top->replaies[0]->replay_hash, Crc(newer)) << "the stored favourite stays";
}

// The game's page against the stand-in: rows, the like button's choice and the failures.
TEST_F(TopReplaysOnStandIn, ThePageListsThemAndPlaysOneWithTheLikeButtonOnlyWhenNotLiked) {
    content::theme::RegisterTheme();
    content::RegisterReplayHistoryContent();
    // Without a player name the row has to fall back to "No Name".
    PlayerPrefsWrapper::SetString("playerName", "");
    const auto nameless = Image(35840);
    Share(nameless, Crc(nameless), "", 35840);
    ASSERT_EQ(Upload(), 1);
    const std::string first = userId;
    BecomePlayer("carl-3", "Carl");
    // Despite its name this replay gets no like: Carl shares it himself and likes the nameless one
    // of the first player.
    const auto liked = Image(4096, "Liked");
    Share(liked, Crc(liked), "Liked", 4096);
    GameData::LikeReplay(first, GameConfig::bundleIdentifier(), Crc(nameless));
    ASSERT_EQ(Upload(), 1);

    engine::GameObject* screen = engine::Instantiate(engine::Resources::LoadTemplate(MatchHistoryGUI::kScreen));
    ASSERT_TRUE(screen);
    Frames(2);
    MatchHistoryGUI::instance->OnTabClicked(MatchHistoryGUI::instance->leaderboardTab.get());
    ReplayLeaderboard* page = ReplayLeaderboard::instance.get();
    ASSERT_TRUE(page);
    // Placeholders are empty entries, so a list that is not empty proves nothing; only a first
    // entry with data shows that the reply arrived.
    ASSERT_TRUE(Until([&] { return !page->replaies.empty() && page->replaies[0]; }));
    ASSERT_EQ(page->replaies.size(), 2u);
    ReplayLeaderboardItem* likedRow = nullptr;
    ReplayLeaderboardItem* otherRow = nullptr;
    for (ReplayLeaderboardItem* row : ReplayLeaderboardItem::all) {
        // Rows that carry no replay are passed over.
        if (!row->item) continue;
        if (row->item->replay_like) likedRow = row;
        else otherRow = row;
    }
    ASSERT_TRUE(likedRow && otherRow);
    EXPECT_EQ(likedRow->replayName->text(), " ") << "an empty name shows one blank";
    EXPECT_EQ(likedRow->playerName->text(), "No Name");
    // 35840 bytes divided by 1024 are 35.
    EXPECT_EQ(likedRow->fileSizeLabel->text(), "35.00 kb");
    // The shared period of 75 seconds is one minute and 15.
    EXPECT_EQ(likedRow->period->text(), "1:15");
    EXPECT_EQ(otherRow->playerName->text(), "Carl");
    EXPECT_EQ(likedRow->likesLabel->text(), "1");
    // The checksums are copied out because playing a replay can take the screen and its rows away.
    const int likedHash = likedRow->item->replay_hash, otherHash = otherRow->item->replay_hash;
    // The replay Carl already liked must play without the like button, the other one with it.
    for (auto [hash, allowLike] : {std::pair{likedHash, false}, std::pair{otherHash, true}}) {
        // If the previous replay closed the screen, it is opened again and the list fetched anew.
        if (!MatchHistoryGUI::instance) {
            screen = engine::Instantiate(engine::Resources::LoadTemplate(MatchHistoryGUI::kScreen));
            Frames(2);
            MatchHistoryGUI::instance->OnTabClicked(MatchHistoryGUI::instance->leaderboardTab.get());
            ASSERT_TRUE(Until([] { return ReplayLeaderboard::instance && ReplayLeaderboard::instance->replaies.size() == 2u; }));
            Frames(1);
        }
        // The row is looked up by checksum in each pass, since a reopened screen has new row
        // objects.
        ReplayLeaderboardItem* row = nullptr;
        for (ReplayLeaderboardItem* r : ReplayLeaderboardItem::all)
            if (r->item && r->item->replay_hash == hash) row = r;
        ASSERT_TRUE(row);
        GameManager::IsFullReplay = false;
        // Set to the opposite of what is expected, so the check below passes only if viewing the
        // row really sets the flag.
        FullReplayGUI::allowLike = !allowLike;
        row->OnView();
        ASSERT_TRUE(Until([] { return GameManager::IsFullReplay; })) << "downloaded and shown";
        EXPECT_EQ(FullReplayGUI::allowLike, allowLike);
        Frames(2);
    }
    if (!MatchHistoryGUI::instance) {
        screen = engine::Instantiate(engine::Resources::LoadTemplate(MatchHistoryGUI::kScreen));
        Frames(2);
        MatchHistoryGUI::instance->OnTabClicked(MatchHistoryGUI::instance->leaderboardTab.get());
    }
    page = ReplayLeaderboard::instance.get();
    ASSERT_TRUE(page);

    // No server at the address: the placeholders stay.
    nlohmann::json nowhere;
    nowhere["scheme"] = "http";
    for (const auto& key : ConfigFile::ServerHostKeys()) nowhere["hosts"][key] = "127.0.0.1:1";
    // All server host keys now point to port 1 on loopback, where a request is expected to fail.
    ASSERT_TRUE(ConfigFile::LoadServerSettings(nowhere.dump()));
    // Counted beforehand, so that only failures logged after the tab change end the wait.
    const std::size_t failed = log.CountContaining("when requesting");
    // Going to the other tab and back makes the page ask again. The page pointer is used
    // afterwards, so its component has to outlive the change.
    MatchHistoryGUI::instance->OnTabClicked(MatchHistoryGUI::instance->myReplayTab.get());
    MatchHistoryGUI::instance->OnTabClicked(MatchHistoryGUI::instance->leaderboardTab.get());
    ASSERT_TRUE(Until([&] { return log.CountContaining("when requesting") > failed; }));
    // The two replays listed before have given way to the placeholders.
    EXPECT_EQ(page->replaies.size(), static_cast<std::size_t>(ReplayLeaderboard::kPlaceholders));
    for (const auto& entry : page->replaies) EXPECT_FALSE(entry);
    // An error in the reply and a body that is no reply keep them too.
    for (const char* body : {R"({"replaies":[{"name":"x"}],"error":"busy"})", "<html>"}) {
        const std::size_t logged = log.CountContaining("top replays");
        // The first body carries a replay as well as an error, and the error wins: the replay is
        // not shown.
        EXPECT_FALSE(page->TakeReply(body));
        EXPECT_EQ(page->replaies.size(), static_cast<std::size_t>(ReplayLeaderboard::kPlaceholders));
        // Each refused reply is logged exactly once.
        EXPECT_EQ(log.CountContaining("top replays"), logged + 1) << body;
    }
    if (MatchHistoryGUI::instance) engine::Destroy(MatchHistoryGUI::instance->gameObject());
    Frames(1);
}

} // namespace
