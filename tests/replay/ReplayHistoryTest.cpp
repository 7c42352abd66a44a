// The match-history screen's pages on their own: the local rows of the ten slots (texts,
// buttons, the empty state, scrolling, the garage camera held), saving the running session into
// a slot by name with its thumbnail (and the unwritable slot that changes nothing), deleting,
// pinning and the favourite's upload; the top replays' reply reader and thumbnails.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/DialogTemplates.h"
#include "content/ReplayHistoryContent.h"
#include "content/ui/Theme.h"
#include "core/Base64Bytes.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "engine/Resources.h"
#include "garage/CameraRotate.h"
#include "profile/AvatarManager.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/MatchHistoryGUI.h"
#include "replay/ReplayData.h"
#include "replay/ReplayHistory.h"
#include "replay/ReplayHistoryItem.h"
#include "replay/ReplayLeaderboard.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageInput.h"

namespace {

// 2026-12-24 12:00 as an OLE-automation date.
constexpr double kChristmasNoon = 46380.5;

// The pages in a garage or a race scene with the interface manager and the dialogs.
class ReplayHistory : public EngineFixture {
protected:
    // The static stores are reset before the themes, dialogs and scenes are registered on top of
    // them. The two scenes differ in one thing that matters here: the track has a GameSession and
    // the garage has none, which decides whether the page offers slots to save into. The track's
    // camera has a plain background colour.
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        engine::PlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        PlayerPrefsWrapper::ResetForTests();
        GuiManager::ResetForTests();
        content::theme::RegisterTheme();
        content::RegisterDialogTemplates();
        content::RegisterReplayHistoryContent();
        AvatarManager::favoritReplayCrc = 0;
        AvatarManager::favoritRelayThumb = nullptr;
        engine::SceneRegistry::Add("MainmenuGarage", [] { content::BuildSceneGuiManager(); });
        engine::SceneRegistry::Add("TestTrack", [] {
            content::BuildSceneGuiManager();
            engine::GameObject::Create("MAIN")->AddComponent<GameSession>();
            auto* camera = engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
            camera->backgroundColor = engine::Color(0.2f, 0.5f, 0.8f, 1.0f);
        });
    }

    // The favourite and its picture are statics too and would otherwise mark a row as pinned in
    // the next test. The engine goes last, after the managers that hold its objects.
    void TearDown() override {
        GameData::ClearProfiles();
        AvatarManager::favoritReplayCrc = 0;
        AvatarManager::favoritRelayThumb = nullptr;
        GuiManager::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        EngineFixture::TearDown();
    }

    // A load is only queued until the pending ones are processed. The frame after it lets the new
    // scene's components start.
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        engine::SceneManager::ProcessPendingLoads();
        RunFrames(1);
    }
    // Opens the screen through the interface manager and gives its rows two frames to be built.
    // The result is null if the screen did not open, which the tests assert before they use a row.
    MatchHistoryGUI* Open() {
        GuiManager::SetGui(MatchHistoryGUI::kScreen, "");
        RunFrames(2);
        return MatchHistoryGUI::instance.get();
    }
    // The leading :: is needed: the fixture has the same name as the page class and hides it
    // inside this namespace.
    static ::ReplayHistory* Page() { return ::ReplayHistory::instance.get(); }
    // Finds the row that currently stands for a slot. Rows come from a pool and change their index
    // as the list moves, so this compares _index and does not use the position in the list. Null
    // means that no row stands for the slot now.
    static ReplayHistoryItem* Row(int slot) {
        for (ReplayHistoryItem* row : ReplayHistoryItem::all)
            if (row->_index == slot) return row;
        return nullptr;
    }
    // A missing label gives a text of its own, so it cannot be mistaken for a label that is empty.
    static std::string Text(const engine::Ref<engine::UILabel>& label) { return label ? label->text() : "<none>"; }
    // Which picture the pin button draws.
    static std::string PinIcon(ReplayHistoryItem* row) {
        // Tells the two pictures apart by pointer, which works because loading a resource again
        // gives the texture already loaded. A third answer keeps an unexpected picture from
        // passing as either.
        auto* icon = row->pinButton->transform()->Find("icon_save")->gameObject()->GetComponent<engine::UITexture>();
        const auto shown = icon->mainTexture();
        if (shown == engine::Resources::Load<engine::Texture>(ReplayHistoryItem::kPinned)) return "pinned";
        if (shown == engine::Resources::Load<engine::Texture>(ReplayHistoryItem::kPin)) return "pin";
        return "<other>";
    }
    // The first active dialog that is not about to be destroyed. A destroyed object stays in the
    // list until the end of its frame, so without that test a dialog just closed could be returned
    // for the new one.
    static Message* Dialog() {
        for (auto* g : engine::AllGameObjects(false))
            if (auto* m = g->GetComponent<Message>(); m && !g->destroyPending() && g->activeInHierarchy()) return m;
        return nullptr;
    }

    // A saved recording of `seconds` on a scene, in a slot, with a thumbnail file beside it.
    static std::shared_ptr<GameSessionData> Saved(int slot, const std::string& name, float seconds, const std::string& scene,
                                                  std::size_t padTo = 0) {
        auto data = std::make_shared<GameSessionData>();
        data->name = name;
        // The first action carries what a row shows about the race: the scene, the mode and the
        // date.
        auto init = std::make_shared<SessionInitializeAction>();
        init->Scene = scene;
        init->Mode = GameSession::Mode::SingleFree;
        init->date = kChristmasNoon;
        data->actions.push_back(init);
        // An action that does nothing but stand at the recording's end; its time gives the row its
        // period.
        auto last = std::make_shared<BallStateAction>();
        last->TimeStart = seconds;
        last->TimeEnd = seconds;
        data->actions.push_back(last);
        // Fills the user id until the recording has about the wanted size. The longer text also
        // needs a longer length prefix, so the result can end a few bytes above padTo.
        if (padTo > data->Write().size()) data->userId = std::string(padTo - data->Write().size(), 'x');
        EXPECT_GT(GameSession::SaveReplay(*data, slot), 0);
        engine::Picture picture{30, 12, std::vector<std::uint8_t>(30 * 12 * 4, 200)};
        const auto jpeg = engine::ImageCodec::EncodeJPG(picture);
        // The thumbnail lies beside the slot's file under the same name with an added ending,
        // which is where a row looks for it.
        engine::AtomicFile::Write(GameManager::SlotPath(slot) + "_thumb.jpg", std::span<const std::uint8_t>(jpeg));
        // Reads the slot back instead of returning the data it built, so the checksum and the file
        // size are those of the file on disk.
        return GameManager::LoadReplay(GameManager::SlotPath(slot));
    }

    DebugLogCapture debugLog;
};

TEST_F(ReplayHistory, AGarageWithoutReplaysShowsTheEmptyStateARaceTenSlotsToSaveInto) {
    Load("MainmenuGarage");
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Page()->emptyObj->activeInHierarchy());
    EXPECT_FALSE(Page()->betterList->gameObject()->activeInHierarchy());
    // Destroy takes effect at the end of a frame, so the old screen is gone before the next scene
    // is loaded and the screen opened anew.
    engine::Destroy(MatchHistoryGUI::instance->gameObject());
    RunFrames(2);

    Load("TestTrack");
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Page()->emptyObj->activeInHierarchy());
    // In a race all ten slots are listed even though they are empty, because an empty slot is a
    // place to save.
    ASSERT_EQ(Page()->replaies.size(), 10u);
    EXPECT_EQ(Page()->betterList->count, 10);
    // Six slots are looked at rather than ten, since the pool has rows for just the part of the
    // list near the view.
    for (int slot = 0; slot < 6; ++slot) {
        ReplayHistoryItem* row = Row(slot);
        ASSERT_TRUE(row) << slot;
        EXPECT_TRUE(row->replaceButton->activeSelf()) << slot;
        // Playing, deleting and pinning need a replay, so an empty slot offers none of them.
        EXPECT_FALSE(row->playButton->activeSelf() || row->deleteButton->activeSelf() || row->pinButton->activeSelf()) << slot;
        // Slots count from 0 in the code and from 1 on the screen.
        EXPECT_EQ(Text(row->index), std::to_string(slot + 1));
        EXPECT_EQ(row->ShownThumbnail(), nullptr) << "the placeholder picture";
    }
    // The pool's first row stands above the first entry: collapsed.
    ReplayHistoryItem* above = Row(-1);
    ASSERT_TRUE(above);
    // Its index lies before the list's start, so it has nothing to show. It is squeezed to no
    // height but stays in the pool for later scrolling.
    EXPECT_EQ(above->transform()->localScale().y, 0.0f);
    Page()->UpdateItems(3);
    // With entry 3 at the top, the pool's first row again stands one above it: row k has index 3 -
    // 1 + k, so the first is 2. At the start the same rule gave -1.
    for (std::size_t k = 0; k < Page()->items.size(); ++k) EXPECT_EQ(Page()->items[k]->_index, static_cast<int>(k) + 2) << k;
}

TEST_F(ReplayHistory, RowsShowTheirReplays) {
    // The three periods cover the three forms of the text: 75 s is 1:15, 65 s is 1:5 without
    // padding, and under a minute it gets " sec". A scene that is not a known track leaves the
    // arena name empty.
    struct Case {
        float seconds;
        std::string scene;
        const char* period;
        const char* track;
        bool favourite;
    };
    const std::vector<Case> cases = {{75.0f, "TestTrack", "1:15", "Test Track", true}, {45.0f, "Nowhere", "0:45 sec", "", false},
                                     {65.0f, "TestTrack", "1:5", "Test Track", false}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The size wanted is 35940 bytes, 100 more than 35 KB, so the few bytes padding can add do
        // not reach the next KB. The row shows whole kilobytes, hence 35.00.
        auto saved = Saved(static_cast<int>(i), "Run " + std::to_string(i), cases[i].seconds, cases[i].scene, 35 * 1024 + 100);
        ASSERT_TRUE(saved);
        // The favourite is known by its checksum and not by its slot, so it must be taken from the
        // recording as read back from disk.
        if (cases[i].favourite) AvatarManager::favoritReplayCrc = saved->crc;
    }
    Load("MainmenuGarage");
    ASSERT_TRUE(Open());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ReplayHistoryItem* row = Row(static_cast<int>(i));
        ASSERT_TRUE(row && row->item) << i;
        EXPECT_EQ(Text(row->replayName), "Run " + std::to_string(i));
        // The recording was saved without a player's name, and the row leaves the label empty.
        EXPECT_EQ(Text(row->playerName), "");
        EXPECT_EQ(Text(row->date), "12/24/2026");
        // The date's fraction .5 is half a day, so it reads as noon.
        EXPECT_EQ(Text(row->time), "12:00");
        EXPECT_EQ(Text(row->arenaName), cases[i].track) << i;
        EXPECT_EQ(Text(row->modeLabel), "SingleFree");
        EXPECT_EQ(Text(row->period), cases[i].period) << i;
        EXPECT_EQ(Text(row->fileSizeLabel), "35.00 kb");
        EXPECT_EQ(PinIcon(row), cases[i].favourite ? "pinned" : "pin") << i;
        EXPECT_TRUE(row->playButton->activeSelf() && row->deleteButton->activeSelf() && row->pinButton->activeSelf());
        EXPECT_FALSE(row->replaceButton->activeSelf()) << "a garage saves nothing";
        EXPECT_TRUE(row->ShownThumbnail()) << "the slot's thumbnail";
    }
    // A press and a drag on a row keep the garage camera still.
    auto* orbit = engine::GameObject::Create("Orbit")->AddComponent<CameraRotate>();
    // The hold is set to 0 before each gesture, so the value read afterwards is the one that
    // gesture set. A press holds the camera for at least 0.2, a drag for at least 0.1.
    orbit->DisableRotating = 0.0f;
    Row(0)->OnPress(true);
    EXPECT_GE(orbit->DisableRotating, 0.2f);
    orbit->DisableRotating = 0.0f;
    Row(0)->OnDrag({0.0f, 3.0f});
    EXPECT_GE(orbit->DisableRotating, 0.1f);
}

TEST_F(ReplayHistory, TheScreenClosesOnceAGoalReplayPlays) {
    Load("TestTrack");
    ASSERT_TRUE(Open());
    // The screen first has to stay open over a running race for a few frames. Otherwise its
    // closing below could have had another cause.
    RunFrames(3);
    ASSERT_TRUE(MatchHistoryGUI::instance);
    GameSession::Instance->isReplayPlaying = true;
    RunFrames(2);
    EXPECT_FALSE(MatchHistoryGUI::instance);
    // The page lives inside the screen and goes with it, so its static instance no longer points
    // anywhere.
    EXPECT_FALSE(::ReplayHistory::instance);
}

TEST_F(ReplayHistory, PlayingAReplayOfTheSceneItIsOpenOverClosesTheScreen) {
    Load("TestTrack");
    // The recording is written after the scene has loaded but before the screen opens, since
    // opening is when the slots are read.
    auto saved = Saved(3, "Here", 20.0f, "TestTrack");
    ASSERT_TRUE(Open());
    ReplayHistoryItem* row = Row(3);
    ASSERT_TRUE(row && row->item);
    row->OnView();
    RunFrames(3);
    // Playing sets the full-replay flag at once for a recording of the scene already open, and the
    // screen then closes by itself.
    EXPECT_TRUE(GameManager::IsFullReplay);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TestTrack") << "no scene load";
    EXPECT_FALSE(MatchHistoryGUI::instance) << "the history gives way to the player";
    // The flag is static and would make the next test's scene start as a replay.
    GameManager::IsFullReplay = false;
}

TEST_F(ReplayHistory, SavingIntoASlotByNameWritesTheReplayAndItsThumbnail) {
    Load("TestTrack");
    // A session has to be running, because its recording is what gets saved. The 20 frames after
    // it give it something to hold.
    GameSession::Instance->SessionInit("TestTrack", GameSession::Mode::SingleBFG, GameSession::GameType::Single, kChristmasNoon, false);
    RunFrames(20);
    ASSERT_TRUE(Open());
    ReplayHistoryItem* row = Row(4);
    ASSERT_TRUE(row);
    // With nothing in the slot to lose, the first dialog is the one with an input. Its text is the
    // default name.
    row->Replace();
    RunFrames(1);
    Message* name = Dialog();
    ASSERT_TRUE(name) << "an empty slot goes straight to the name";
    EXPECT_EQ(name->Inputs.at(0)->Text(), "Replay");
    name->Inputs[0]->SetText("Best");
    // Typing is done in two steps: the text goes into the input, then the row is told, as the
    // input would do on a change. Without the second the row would save under the name it had.
    row->onNameChanged(name->Inputs[0].get());
    row->OnOK();
    RunFrames(2);
    const std::string path = GameManager::SlotPath(4);
    std::vector<std::uint8_t> bytes, thumb;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(path, bytes));
    ASSERT_TRUE(engine::AtomicFile::ReadAll(path + "_thumb.jpg", thumb));
    // The checksum worked out from the bytes on disk equals the one the row holds, so the row
    // shows what was really written.
    EXPECT_EQ(GameManager::ReplayCrc(bytes), row->item->crc);
    const auto picture = engine::ImageCodec::Decode(std::span<const std::uint8_t>(thumb), 1u << 20);
    ASSERT_TRUE(picture);
    // Thumbnails are 300 by 120 whatever the screen's size. The pixel limit given to the decoder
    // is far above those 36,000.
    EXPECT_EQ(picture->width, 300);
    EXPECT_EQ(picture->height, 120);
    EXPECT_EQ(Text(row->replayName), "Best") << "the row shows the save at once";
    // The page's list and the row share the same record after a save, so neither has to be read
    // again.
    EXPECT_EQ(Page()->replaies[4], row->item);
    EXPECT_EQ(row->item->fileName, path);
    // The size is in whole kilobytes: the division is done on integers and cuts the rest off
    // before the result becomes a float.
    EXPECT_EQ(row->item->fileSize, static_cast<float>(bytes.size() / 1024));

    // A full slot asks before it is overwritten; declined, nothing changes.
    engine::Destroy(name->gameObject());
    // The name dialog is removed first, so that Dialog() finds the one the next call opens.
    RunFrames(1);
    row->Replace();
    RunFrames(1);
    ASSERT_TRUE(Dialog());
    EXPECT_TRUE(Dialog()->Inputs.empty()) << "the override question comes first";
    row->onOverrideYes();
    RunFrames(1);
    ASSERT_TRUE(Dialog() && !Dialog()->Inputs.empty());
    // The second dialog appears after the answer yes. This time it offers Best, the name in the
    // slot, where an empty slot offered Replay.
    EXPECT_EQ(Dialog()->Inputs[0]->Text(), "Best") << "the name dialog offers the replay's name";

    // Deleting removes the file and empties the row.
    row->onDeleteYes();
    // Deleting works within the call: no frame runs before the file, the page's entry and the
    // row's record are found gone.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(Page()->replaies[4]);
    EXPECT_FALSE(Row(4)->item);
    EXPECT_FALSE(Row(4)->playButton->activeSelf());
}

TEST_F(ReplayHistory, ASlotThatCannotBeWrittenShowsReplayNotSavedAndChangesNothing) {
    Load("TestTrack");
    ASSERT_TRUE(Open());
    // The slot's path is a folder: the file cannot be written.
    std::filesystem::create_directories(GameManager::SlotPath(2));
    ReplayHistoryItem* row = Row(2);
    // The name is set on the row itself and OnOK is called directly, which skips the dialogs and
    // goes straight to the write.
    row->replayNameStr = "Lost";
    row->OnOK();
    RunFrames(2);
    ASSERT_TRUE(Dialog()) << "the player is told";
    // A dialog without inputs is a plain message, so this is not the name dialog still standing
    // open.
    EXPECT_TRUE(Dialog()->Inputs.empty());
    EXPECT_FALSE(row->item);
    // The row and the page take the new record only after the file is written, so a failed write
    // leaves both as empty as before.
    EXPECT_FALSE(Page()->replaies[2]);
    EXPECT_EQ(Text(row->replayName), "");
    EXPECT_FALSE(std::filesystem::exists(GameManager::SlotPath(2) + "_thumb.jpg")) << "no thumbnail beside nothing";
}

TEST_F(ReplayHistory, PinningSetsTheFavouriteAndHidingThePageUploadsItOnce) {
    GameData::Current();
    GameData::Enable = true;
    // The two recordings lie on either side of the favourite's size limit: 1024 KB may be pinned,
    // 1025 KB may not. The padding's few extra bytes vanish in whole kilobytes, which the
    // assertion on fileSize makes certain.
    auto first = Saved(0, "First", 30.0f, "TestTrack", 1024 * 1024);
    auto second = Saved(1, "Second", 31.5f, "TestTrack", 1025 * 1024);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->fileSize, 1024.0f);
    Load("MainmenuGarage");
    ASSERT_TRUE(Open());

    Row(1)->Pin();
    // The refusal leaves the favourite at 0 and does not remember the row for later.
    EXPECT_EQ(AvatarManager::favoritReplayCrc, 0) << "1,025 KB cannot be the favourite";
    Row(0)->Pin();
    EXPECT_EQ(AvatarManager::favoritReplayCrc, first->crc);
    EXPECT_TRUE(AvatarManager::favoritRelayThumb);
    EXPECT_EQ(PinIcon(Row(0)), "pinned");
    // Pinning redraws the icons, and at most one of the two rows is shown as the favourite.
    EXPECT_EQ(PinIcon(Row(1)), "pin");

    debugLog.Clear();
    // Pinning by itself uploads nothing. The upload starts when the page goes away, so a player
    // who changes the pin several times sends just the last choice.
    engine::Destroy(MatchHistoryGUI::instance->gameObject());
    RunFrames(2);
    // The line names two sizes: file is the true number of bytes on disk, while fileSize is the
    // record's 1024 whole kilobytes turned back into bytes, 1048576. They can differ by the part
    // that was cut off.
    const std::string expected = "Uploading Replay crc : " + std::to_string(first->crc) + ", file : " +
                                 std::to_string(std::filesystem::file_size(GameManager::SlotPath(0))) + " bytes, replayName : " + first->name +
                                 ", arenaName : Test Track, mode : SingleFree, date : " + std::to_string(kChristmasNoon) +
                                 ",period : 30, fileSize : " + std::to_string(1024 * 1024);
    EXPECT_EQ(debugLog.CountContaining(expected), 1);

    // Opened and closed again without a change: nothing more goes up.
    debugLog.Clear();
    ASSERT_TRUE(Open());
    // Pinning the row that is already the favourite changes nothing, so closing has nothing to
    // send.
    Row(0)->Pin();
    engine::Destroy(MatchHistoryGUI::instance->gameObject());
    RunFrames(2);
    EXPECT_FALSE(debugLog.Contains("Uploading Replay"));

    // A favourite that matches no slot is only logged; a missing thumbnail stops the upload.
    ASSERT_TRUE(Open());
    // The checksum is changed behind the page's back to one no slot has. When the page closes it
    // searches the slots, finds none and leaves a log line.
    AvatarManager::favoritReplayCrc = 12345;
    engine::Destroy(MatchHistoryGUI::instance->gameObject());
    RunFrames(2);
    EXPECT_TRUE(debugLog.Contains("Canot find replay of crc 12345"));
    std::filesystem::remove(GameManager::SlotPath(0) + "_thumb.jpg");
    ASSERT_TRUE(Open());
    // The favourite goes from 12345 back to the first slot, which counts as a change, so closing
    // does try to upload. It stops because the thumbnail was removed above.
    Row(0)->Pin();
    engine::Destroy(MatchHistoryGUI::instance->gameObject());
    RunFrames(2);
    // The log was last cleared before the unchanged reopening, so this covers all the closings
    // since then.
    EXPECT_FALSE(debugLog.Contains("Uploading Replay"));
    EXPECT_TRUE(debugLog.Contains("cannot read the favourite's thumbnail"));
    GameData::Enable = false;
}

// ---- the top replays' reply

const char* const kGoldenReply = R"({"replaies":[{"name":"Best","userName":"Ann","userId":"u1","likes":3,)"
                                 R"("replay_thumbnail":"","replay_hash":-1234,"replay_like":1,"replayName":"Best",)"
                                 R"("arenaName":"Test Track","mode":"SingleBFG","date":46380.5,"period":75,"fileSize":35840},)"
                                 R"({"name":"","userName":"","userId":"u2","likes":"many","replay_hash":4294967295,)"
                                 R"("date":"soon","period":45.9,"fileSize":null},7],"error":""})";

TEST(ReplayLeaderboard, TheReplyReadsFieldByFieldAndForeignKindsReadAsDefaults) {
    const auto reply = ReadReplaiesData(kGoldenReply);
    ASSERT_TRUE(reply);
    // The number 7 in the list keeps its place as an empty entry. Dropping it would shift the
    // entries after it.
    ASSERT_EQ(reply->replaies.size(), 3u);
    ASSERT_TRUE(reply->replaies[0] && reply->replaies[1]);
    EXPECT_FALSE(reply->replaies[2]) << "an entry that is not a record";
    const ReplayData& a = *reply->replaies[0];
    EXPECT_EQ(a.name, "Best");
    EXPECT_EQ(a.userName, "Ann");
    EXPECT_EQ(a.userId, "u1");
    EXPECT_EQ(a.likes, 3);
    EXPECT_EQ(a.replay_hash, -1234);
    EXPECT_EQ(a.replay_like, 1);
    EXPECT_EQ(a.arenaName, "Test Track");
    EXPECT_EQ(a.mode, "SingleBFG");
    EXPECT_DOUBLE_EQ(a.date, kChristmasNoon);
    EXPECT_EQ(a.period, 75);
    EXPECT_EQ(a.fileSize, 35840);
    const ReplayData& b = *reply->replaies[1];
    // A field of the wrong kind gets its default and the rest of the entry is still read: "many"
    // likes become 0, the date "soon" becomes 0.0, and a null size 0.
    EXPECT_EQ(b.likes, 0);
    // 4294967295 has all 32 bits set, which is -1 as a signed number. A hash sent unsigned so
    // still matches the signed one kept here.
    EXPECT_EQ(b.replay_hash, -1) << "an unsigned 32-bit hash keeps its bits";
    EXPECT_EQ(b.date, 0.0);
    // A fractional number is accepted for a whole one and cut, not rounded: 45.9 becomes 45.
    EXPECT_EQ(b.period, 45);
    EXPECT_EQ(b.fileSize, 0);
    // At the top the reader is strict: text that does not parse, or that is not a record, gives no
    // reply at all. The third entry from the end is cut off in the middle.
    for (const char* body : {"", "[]", "not json", "{\"replaies\":", "\"text\""}) EXPECT_FALSE(ReadReplaiesData(body)) << body;
    const auto missing = ReadReplaiesData(R"({"error":"missing field userID"})");
    // A record without a list is still a reply, so the host's error text reaches the caller
    // together with an empty list.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->error, "missing field userID");
    EXPECT_TRUE(missing->replaies.empty());
}

TEST(ReplayLeaderboard, ThumbnailsDecodeOnceWithinTheirLimits) {
    DebugLogCapture log;
    Debug::Enable = true;
    // Makes a flat picture of the given size and returns it as base64 text, the form in which
    // thumbnails arrive.
    auto jpeg = [](int w, int h) {
        engine::Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 90)};
        const auto bytes = engine::ImageCodec::EncodeJPG(p);
        return Base64Bytes::Encode(std::span<const std::uint8_t>(bytes));
    };
    struct Case {
        std::string text;
        bool shown;
    };
    // 640 by 480 is the largest size shown, and each side is checked by itself: 641 by 10 and 10
    // by 481 are refused although they have few pixels. Then come text that is not base64, bytes
    // that start like a JPEG but hold no picture, and text over the length limit.
    const std::vector<Case> cases = {{jpeg(300, 120), true},
                                     {jpeg(640, 480), true},
                                     {jpeg(641, 10), false},
                                     {jpeg(10, 481), false},
                                     {"@@@@", false},
                                     {Base64Bytes::Encode(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0x00, 0x01}), false},
                                     {std::string(ReplayData::kMaxThumbnailText + 4, 'A'), false}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ReplayData r;
        r.replay_thumbnail = cases[i].text;
        log.Clear();
        auto first = r.GetTexture();
        EXPECT_EQ(first != nullptr, cases[i].shown) << i;
        // The second call has to return the same pointer. For a refused picture that pointer is
        // null, and the single log line shows that the refusal is remembered too, so a screen
        // asking again does not repeat the decoding or the message.
        EXPECT_EQ(r.GetTexture(), first) << "kept";
        EXPECT_EQ(log.CountContaining("not shown"), cases[i].shown ? 0 : 1) << "logged once, case " << i;
    }
    ReplayData none;
    EXPECT_FALSE(none.GetTexture());
    Debug::Enable = false;
}

} // namespace
